// The entry point for GNOME Shell 43 and 44, which load extensions as
// scripts: the shared body is an ES module, loaded on enable.
/* exported init */
const {Gio, GLib, Meta, Clutter} = imports.gi;
const Main = imports.ui.main;
const ExtensionUtils = imports.misc.extensionUtils;

class Extension {
    enable() {
        const dir = ExtensionUtils.getCurrentExtension().dir;
        const enabled = this._enabled = {};
        import(dir.get_child('body.js').get_uri()).then(body => {
            if (this._enabled !== enabled) return;  // disabled meanwhile
            this._body = body.create({Gio, GLib, Meta, Clutter, Main, dir: dir.get_path()});
            this._body.enable();
        }).catch(e => logError(e, 'quenvale'));
    }

    disable() {
        this._enabled = null;
        this._body?.disable();
        this._body = null;
    }
}

function init() {
    return new Extension();
}
