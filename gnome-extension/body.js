// The extension's body, shared by both entry points (legacy/ for GNOME
// 43 and 44, module/ for 45 and later), which hand it what it needs:
// create({Gio, GLib, Meta, Clutter, Main, dir}) gives an object with
// enable() and disable(). It exports org.quenvale.Desktop1 (see
// org.quenvale.Desktop1.xml) and decides nothing: it tells what the shell
// knows and does what it is asked.

const kBusName = 'org.quenvale.Desktop1';
const kPath = '/org/quenvale/Desktop1';

export function create(deps) {
    return new Exporter(deps);
}

class Exporter {
    constructor(deps) {
        this._d = deps;
        const [, bytes] = deps.GLib.file_get_contents(`${deps.dir}/org.quenvale.Desktop1.xml`);
        this._node = deps.Gio.DBusNodeInfo.new_for_xml(new TextDecoder().decode(bytes));
    }

    enable() {
        const {Gio, GLib} = this._d;
        this._windows = new Windows(this._d, this);
        this._pointer = new Pointer(this._d, this);
        this._dbus = Gio.DBusExportedObject.wrapJSObject(this._node.lookup_interface(kBusName), this);
        this._dbus.export(Gio.DBus.session, kPath);
        if (GLib.getenv('QUENVALE_SHELL_TEST') === '1') {
            this._test = new TestInput(this._d);
            this._testDbus = Gio.DBusExportedObject.wrapJSObject(
                this._node.lookup_interface(`${kBusName}.Test`), this._test);
            this._testDbus.export(Gio.DBus.session, `${kPath}/Test`);
        }
        this._owner = Gio.bus_own_name(Gio.BusType.SESSION, kBusName, Gio.BusNameOwnerFlags.NONE,
            null, null, null);
    }

    disable() {
        this._d.Gio.bus_unown_name(this._owner);
        this._testDbus?.unexport();
        this._test?.destroy();
        this._dbus.unexport();
        this._pointer.destroy();
        this._windows.destroy();
        this._dbus = this._testDbus = this._test = this._pointer = this._windows = null;
    }

    emit(name, signature, values) {
        this._dbus?.emit_signal(name, new this._d.GLib.Variant(signature, values));
    }

    // ---- org.quenvale.Desktop1 ----
    ListWindows() { return this._windows.list(); }
    ListMonitors() { return monitors(this._d.Main); }
    WatchPointerAsync([watch], invocation) {
        this._pointer.watch(invocation.get_sender(), watch);
        invocation.return_value(null);
    }

    GetPointer() { return this._pointer.state(); }
    Activate(id) { return this._windows.act(id, w => this._d.Main.activateWindow(w)); }
    Move(id, x, y) { return this._windows.act(id, w => w.move_frame(true, x, y)); }
    Minimize(id) { return this._windows.act(id, w => w.minimize()); }
    Restore(id) { return this._windows.act(id, w => w.unminimize()); }
    Raise(id) { return this._windows.act(id, w => w.raise()); }
    Lower(id) { return this._windows.act(id, w => w.lower()); }
    SetAbove(id, above) { return this._windows.act(id, w => (above ? w.make_above() : w.unmake_above())); }
    SetBelow(id, below) { return this._windows.setBelow(id, below); }
}

function monitors(Main) {
    return Main.layoutManager.monitors.map(m => [m.x, m.y, m.width, m.height]);
}

// Connections to an object's signals, let go of together.
class Signals {
    constructor() { this._held = []; }
    connect(object, name, callback) { this._held.push([object, object.connect(name, callback)]); }
    disconnect(object) {
        this._held = this._held.filter(([o, id]) => (o === object ? (o.disconnect(id), false) : true));
    }

    destroy() {
        for (const [o, id] of this._held) o.disconnect(id);
        this._held = [];
    }
}

// The windows, what was last told of each, and the order last told.
class Windows {
    constructor(deps, out) {
        this._d = deps;
        this._out = out;
        this._told = new Map();  // id -> {window, props}
        this._below = new Set();
        this._stack = '';
        this._signals = new Signals();
        const display = global.display;
        for (const actor of global.get_window_actors()) this._track(actor.meta_window, false);
        this._signals.connect(display, 'window-created', (_, w) => this._track(w, true));
        this._signals.connect(display, 'restacked', () => this._restacked());
        this._signals.connect(display, 'notify::focus-window', () => this._refreshAll());
        this._signals.connect(deps.Main.layoutManager, 'monitors-changed',
            () => out.emit('MonitorsChanged', '(a(iiii))', [monitors(deps.Main)]));
        this._stack = this._order().join(',');
    }

    destroy() {
        this._signals.destroy();
        this._told.clear();
    }

    _track(w, announce) {
        if (w.is_override_redirect() || this._told.has(w.get_id())) return;
        const id = w.get_id();
        this._told.set(id, {window: w, props: this._props(w)});
        const changed = () => this._refresh(id);
        for (const name of ['notify::title', 'position-changed', 'size-changed', 'notify::minimized',
            'notify::fullscreen', 'notify::above', 'notify::skip-taskbar', 'shown'])
            this._signals.connect(w, name, changed);
        this._signals.connect(w, 'unmanaged', () => {
            this._signals.disconnect(w);
            this._told.delete(id);
            this._below.delete(id);
            this._out.emit('WindowRemoved', '(t)', [id]);
        });
        if (announce) this._out.emit('WindowAdded', '(ta{sv})', [id, this._variants(this._told.get(id).props)]);
    }

    _props(w) {
        const {Meta} = this._d;
        const r = w.get_frame_rect();
        return {
            title: ['s', w.get_title() ?? ''],
            pid: ['u', Math.max(0, w.get_pid())],
            x: ['i', r.x], y: ['i', r.y], width: ['i', r.width], height: ['i', r.height],
            minimized: ['b', w.minimized],
            fullscreen: ['b', w.is_fullscreen()],
            above: ['b', w.is_above()],
            below: ['b', this._below.has(w.get_id())],
            focused: ['b', global.display.focus_window === w],
            monitor: ['i', w.get_monitor()],
            wayland: ['b', w.get_client_type() === Meta.WindowClientType.WAYLAND],
            skip_taskbar: ['b', w.is_skip_taskbar()],
            type: ['u', w.get_window_type()],
        };
    }

    _variants(props) {
        const out = {};
        for (const [k, [sig, v]] of Object.entries(props)) out[k] = new this._d.GLib.Variant(sig, v);
        return out;
    }

    // Tells only what changed since last told.
    _refresh(id) {
        const entry = this._told.get(id);
        if (!entry) return;
        const now = this._props(entry.window);
        const changed = {};
        for (const [k, v] of Object.entries(now))
            if (entry.props[k][1] !== v[1]) changed[k] = v;
        entry.props = now;
        if (Object.keys(changed).length)
            this._out.emit('WindowChanged', '(ta{sv})', [id, this._variants(changed)]);
    }

    _refreshAll() {
        for (const id of [...this._told.keys()]) this._refresh(id);
    }

    _windowsBottomToTop() {
        const all = [...this._told.values()].map(e => e.window);
        return global.display.sort_windows_by_stacking(all);
    }

    _order() { return this._windowsBottomToTop().map(w => w.get_id()); }

    _restacked() {
        if (this._keepBelow()) return;  // lowered again: another restack follows
        this._refreshAll();  // a window's first placement comes with no signal of its own
        const order = this._order();
        const key = order.join(',');
        if (key === this._stack) return;
        this._stack = key;
        this._out.emit('StackingChanged', '(at)', [order]);
    }

    // Mutter has no keep-below: a window kept below that has any other
    // window under it is lowered again. Gives whether it lowered one.
    _keepBelow() {
        const sorted = this._windowsBottomToTop();
        const firstOther = sorted.findIndex(w => !this._below.has(w.get_id()));
        const late = firstOther < 0 ? null
            : sorted.slice(firstOther).find(w => this._below.has(w.get_id()) && !w.minimized);
        if (!late) return false;
        late.lower();
        return true;
    }

    list() {
        return this._windowsBottomToTop().map(w => [w.get_id(), this._variants(this._told.get(w.get_id()).props)]);
    }

    act(id, action) {
        const entry = this._told.get(id);
        if (!entry) return false;
        action(entry.window);
        return true;
    }

    setBelow(id, below) {
        if (!this._told.has(id)) return false;
        if (below) this._below.add(id);
        else this._below.delete(id);
        this._refresh(id);
        if (below) this._told.get(id).window.lower();
        return true;
    }
}

// The pointer, told at most once a frame while anyone watches.
class Pointer {
    constructor(deps, out) {
        this._d = deps;
        this._out = out;
        this._watchers = new Map();  // bus name -> [count, name watch]
        this._signals = new Signals();
        this._later = 0;
        this._last = '';
    }

    destroy() {
        this._stop();
        for (const [, [, watch]] of this._watchers) this._d.Gio.bus_unwatch_name(watch);
        this._watchers.clear();
    }

    watch(sender, on) {
        const entry = this._watchers.get(sender);
        if (on && !entry) {
            const watch = this._d.Gio.bus_watch_name(this._d.Gio.BusType.SESSION, sender,
                this._d.Gio.BusNameWatcherFlags.NONE, null, () => this._forget(sender));
            this._watchers.set(sender, [1, watch]);
        } else if (on) {
            entry[0]++;
        } else if (entry && --entry[0] === 0) {
            this._forget(sender);
        }
        if (this._watchers.size) this._start();
        else this._stop();
    }

    _forget(sender) {
        const entry = this._watchers.get(sender);
        if (!entry) return;
        this._d.Gio.bus_unwatch_name(entry[1]);
        this._watchers.delete(sender);
        if (!this._watchers.size) this._stop();
    }

    _start() {
        if (this._tracker) return;
        const {Meta, Clutter} = this._d;
        this._tracker = global.backend.get_cursor_tracker?.() ?? Meta.CursorTracker.get_for_display(global.display);
        this._signals.connect(this._tracker, 'position-invalidated', () => this._schedule());
        // Buttons and shift keys change without motion; the seat's state
        // does not hold the buttons reliably, so they come from the events.
        this._buttons = 0;
        this._filter = Clutter.Event.add_filter(global.stage, event => this._input(event));
        this._last = '';
        this._schedule();
    }

    _stop() {
        this._signals.destroy();
        if (this._filter) this._d.Clutter.Event.remove_filter(this._filter);
        this._tracker = this._filter = null;
        if (this._later) this._removeLater(this._later);
        this._later = 0;
    }

    _input(event) {
        const {Clutter} = this._d;
        const type = event.type();
        if (type === Clutter.EventType.BUTTON_PRESS || type === Clutter.EventType.BUTTON_RELEASE) {
            const bit = {1: 1, 2: 2, 3: 4}[event.get_button()] ?? 0;
            this._buttons = type === Clutter.EventType.BUTTON_PRESS ? this._buttons | bit : this._buttons & ~bit;
            this._schedule();
        } else if (type === Clutter.EventType.KEY_PRESS || type === Clutter.EventType.KEY_RELEASE) {
            this._schedule();
        }
        return Clutter.EVENT_PROPAGATE;
    }

    // Before the next frame is drawn, so a burst of motion is told once.
    // The shell takes input events at the frame too, so this later runs
    // in the same frame as the motion that asked for it.
    _schedule() {
        if (this._later) return;
        const {Meta} = this._d;
        const run = () => {
            this._later = 0;
            this._send();
            return false;
        };
        const laters = global.compositor?.get_laters?.();
        this._later = laters ? laters.add(Meta.LaterType.BEFORE_REDRAW, run)
            : Meta.later_add(Meta.LaterType.BEFORE_REDRAW, run);
    }

    _removeLater(id) {
        const laters = global.compositor?.get_laters?.();
        if (laters) laters.remove(id);
        else this._d.Meta.later_remove(id);
    }

    _send() {
        const s = this.state();
        const key = s.join(',');
        if (key === this._last) return;
        this._last = key;
        this._out.emit('Pointer', '(iiuu)', s);
    }

    state() {
        const {Clutter} = this._d;
        const [x, y, mask] = global.get_pointer();
        const bit = (m, b) => ((mask & m) ? b : 0);
        const mods = bit(Clutter.ModifierType.SHIFT_MASK, 1) | bit(Clutter.ModifierType.CONTROL_MASK, 2) |
            bit(Clutter.ModifierType.MOD1_MASK, 4);
        return [x, y, this._buttons ?? 0, mods];
    }
}

// A virtual pointer and keyboard inside the shell, for tests.
class TestInput {
    constructor(deps) {
        this._d = deps;
        const seat = deps.Clutter.get_default_backend().get_default_seat();
        this._pointer = seat.create_virtual_device(deps.Clutter.InputDeviceType.POINTER_DEVICE);
        this._keyboard = seat.create_virtual_device(deps.Clutter.InputDeviceType.KEYBOARD_DEVICE);
    }

    destroy() { this._pointer = this._keyboard = null; }
    _now() { return this._d.GLib.get_monotonic_time(); }
    PointerMoveTo(x, y) { this._pointer.notify_absolute_motion(this._now(), x, y); }
    PointerButton(button, pressed) {
        const {ButtonState} = this._d.Clutter;
        this._pointer.notify_button(this._now(), button, pressed ? ButtonState.PRESSED : ButtonState.RELEASED);
    }

    Key(key, pressed) {
        const {KeyState} = this._d.Clutter;
        this._keyboard.notify_key(this._now(), key, pressed ? KeyState.PRESSED : KeyState.RELEASED);
    }

    HideOverview() { this._d.Main.overview.hide(); }
    // The shell's own screenshot interface answers only its allowed
    // callers unless unsafe mode is on.
    SetUnsafeMode(on) { global.context.unsafe_mode = on; }
}
