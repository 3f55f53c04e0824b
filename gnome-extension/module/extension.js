// The entry point for GNOME Shell 45 and later, which load extensions as
// ES modules.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import Meta from 'gi://Meta';
import Clutter from 'gi://Clutter';
import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

import {create} from './body.js';

export default class QuenvaleExtension extends Extension {
    enable() {
        this._body = create({Gio, GLib, Meta, Clutter, Main, dir: this.path});
        this._body.enable();
    }

    disable() {
        this._body?.disable();
        this._body = null;
    }
}
