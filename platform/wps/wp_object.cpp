// WPObject: the root of the shell's classes. Its instance data ties the
// SOM face to the object store's node; its methods answer from the store.
#include <atomic>
#include <cstring>
#include <iterator>

#include "wps/setup_string.h"
#include "wps/shell_classes.h"
#include "core/text_fold.h"
#include "wps/view_opener.h"

extern "C" {
// Defines the root class, whose instance data leads from a SOM object to its store node. The class
// library calls the procedures in kNewMethods; most enter through with_node, which uses node_of
// and turns a missing node or an exception into a fallback value. Opening runs from wpSetup or a
// direct call into wpViewObject, which settles the view number, looks for a view already open and
// otherwise asks the installed ViewOpener. That opener is shared by all objects of the process.
WPObjectClassDataStructure WPObjectClassData;
somCClassDataStructure WPObjectCClassData;
}

namespace os2::wps {

namespace {

// Atomic because it can be installed on one thread while methods load it on another. It is not
// owned, so whoever installs an opener has to keep it alive while it is in use.
std::atomic<ViewOpener*> g_opener{nullptr};

// The view number a setup value names; none for an unknown name.
std::optional<ULONG> view_named(const std::string& name) {
  if (core::equal_ignoring_case(name, "DEFAULT")) return OPEN_DEFAULT;
  if (core::equal_ignoring_case(name, "CONTENTS") || core::equal_ignoring_case(name, "ICON")) return OPEN_CONTENTS;
  if (core::equal_ignoring_case(name, "TREE")) return OPEN_TREE;
  if (core::equal_ignoring_case(name, "SETTINGS")) return OPEN_SETTINGS;
  if (core::equal_ignoring_case(name, "RUNNING")) return OPEN_RUNNING;
  // wpSetup answers FALSE for such a name rather than falling back to a default.
  return std::nullopt;
}

// OPEN_DEFAULT as the object resolves it: its own choice, else its class's.
ULONG resolved_view(SOMObject* self, ULONG view) {
  if (view != OPEN_DEFAULT) return view;
  // Goes through the method call rather than reading the node, so a subclass that overrides
  // wpQueryDefaultView is heard.
  view = _wpQueryDefaultView(self);
  // Both values mean that the object has made no choice. The object's actual class is asked, so a
  // derived or replacement class can give its own answer.
  if (view == CLSDEFAULTVIEW || view == OPEN_DEFAULT) view = _wpclsQueryDefaultView(SOM_GetClass(self));
  return view;
}

// Nothing to set up at the root: make_face has already linked the node when it calls this method.
BOOL SOMLINK wpobject_wpInitData(WPObject*) { return TRUE; }

BOOL SOMLINK wpobject_wpSetup(WPObject* self, PSZ setup) {
  return with_node(self, BOOL{FALSE}, [&](ObjectStore&, ObjectNode& node) -> BOOL {
    std::optional<ULONG> open;
    for (auto& [key, value] : parse_setup_string(setup ? setup : "")) {
      if (core::equal_ignoring_case(key, "OPEN")) {
        // Only remembered here, so with "OPEN=TREE;OPEN=ICON" the last one wins and a single view
        // opens.
        open = view_named(value);
        if (!open) return FALSE;
      } else if (core::equal_ignoring_case(key, "DEFAULTVIEW")) {
        auto view = view_named(value);
        if (!view) return FALSE;
        // Applied at once: in "DEFAULTVIEW=TREE;OPEN=XYZ" the unknown view returns FALSE, but TREE
        // is already stored. DEFAULT is stored as CLSDEFAULTVIEW, which sends resolved_view on to
        // the class.
        node.default_view = *view == OPEN_DEFAULT ? CLSDEFAULTVIEW : *view;
      }
      // Other keys belong to subclasses or are not ours: left alone, as the shell does.
    }
    // Opening comes last, so that the other keys of the string already apply.
    if (open) _wpViewObject(self, NULLHANDLE, *open, 0);
    // Reports that the string was accepted; whether the view opened is not passed on.
    return TRUE;
  });
}

// Needs neither node nor store, so it works without with_node and brings its own catch for the SOM
// boundary.
BOOL SOMLINK wpobject_wpScanSetupString(WPObject*, PSZ setup, PSZ key, PSZ value, PULONG pcbValue) {
  try {
    if (!setup || !key || !pcbValue) return FALSE;
    auto found = find_setup_value(setup, key);
    if (!found) return FALSE;
    ULONG needed = static_cast<ULONG>(found->size() + 1);
    // Compared before *pcbValue is replaced by the needed size. The size counts unescaped text and
    // the NUL: for "KEY=a^;b" the value is "a;b" and needed is 4.
    bool fits = value && *pcbValue >= needed;
    *pcbValue = needed;
    if (!value) return TRUE;  // a size query
    if (!fits) return FALSE;  // never a truncated value
    std::memcpy(value, found->c_str(), needed);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

HWND SOMLINK wpobject_wpViewObject(WPObject* self, HWND, ULONG view, ULONG) {
  return with_node(self, HWND{NULLHANDLE}, [&](ObjectStore& store, ObjectNode& node) -> HWND {
    // Has to come before the search: open views are compared by their concrete number, which
    // OPEN_DEFAULT would not match.
    view = resolved_view(self, view);
    // An open view of that kind comes to the front instead of a second one.
    for (PVIEWITEM item = store.find_view_item(node, VIEW_ANY, nullptr); item;
         item = store.find_view_item(node, VIEW_ANY, item)) {
      if (item->view != view) continue;
      // Without an opener the open view is still returned; it just does not come to the front.
      if (ViewOpener* opener = g_opener.load()) opener->resurface(item->handle);
      return item->handle;
    }
    ViewOpener* opener = g_opener.load();
    // The opener gets the resolved view, not the OPEN_DEFAULT the caller may have passed.
    return opener ? opener->open_view(node, view) : NULLHANDLE;
  });
}

ULONG SOMLINK wpobject_wpQueryDefaultView(WPObject* self) {
  // CLSDEFAULTVIEW is also the fallback, so an object without a node looks like one that has made
  // no choice.
  return with_node(self, ULONG{CLSDEFAULTVIEW}, [](ObjectStore&, ObjectNode& node) { return node.default_view; });
}

PVIEWITEM SOMLINK wpobject_wpFindViewItem(WPObject* self, ULONG mask, PVIEWITEM previous) {
  return with_node(self, PVIEWITEM{nullptr},
                   [&](ObjectStore& store, ObjectNode& node) { return store.find_view_item(node, mask, previous); });
}

HOBJECT SOMLINK wpobject_wpQueryHandle(WPObject* self) {
  return with_node(self, HOBJECT{0}, [](ObjectStore& store, ObjectNode& node) { return store.handle_of(node); });
}

WPFolder* SOMLINK wpobject_wpQueryFolder(WPObject* self) {
  // The cast gives with_node its result type, which a bare nullptr could not. An object without a
  // folder gives null through face_of.
  return with_node(self, static_cast<WPFolder*>(nullptr),
                   [](ObjectStore& store, ObjectNode& node) { return face_of(store.folder_of(node)); });
}

PSZ SOMLINK wpobject_wpQueryTitle(WPObject* self) {
  // Points into the node's own title, not at a copy: the caller must not free it or keep it past a
  // change of the title or the end of the node.
  return with_node(self, PSZ{nullptr}, [](ObjectStore&, ObjectNode& node) { return node.title.data(); });
}

PUSEITEM SOMLINK wpobject_wpFindUseItem(WPObject* self, ULONG type, PUSEITEM previous) {
  return with_node(self, PUSEITEM{nullptr},
                   [&](ObjectStore& store, ObjectNode& node) { return store.find_use_item(node, type, previous); });
}

// The item is copied: the shell keeps its own use list, so callers find
// the entry again with wpFindUseItem.
BOOL SOMLINK wpobject_wpAddToObjUseList(WPObject* self, PUSEITEM item) {
  return with_node(self, BOOL{FALSE}, [&](ObjectStore& store, ObjectNode& node) -> BOOL {
    // Only this type has a VIEWITEM behind it; the cast below would misread what follows another
    // kind of item.
    if (!item || item->type != USAGE_OPENVIEW) return FALSE;
    // The VIEWITEM is read from the memory right after the USEITEM, so the caller has to lay out
    // both as one block.
    store.add_open_view(node, *reinterpret_cast<PVIEWITEM>(item + 1));
    return TRUE;
  });
}

BOOL SOMLINK wpobject_wpDeleteFromObjUseList(WPObject* self, PUSEITEM item) {
  return with_node(self, BOOL{FALSE},
                   [&](ObjectStore& store, ObjectNode& node) -> BOOL { return store.delete_use_item(node, item); });
}

// Each entry ties a method's name and descriptor to its procedure; a new method needs one here to
// be part of the class.
const somNewMethod kNewMethods[] = {
    {"wpInitData", "::WPObject::wpInitData", SOM_PROC(wpobject_wpInitData)},
    {"wpSetup", "::WPObject::wpSetup", SOM_PROC(wpobject_wpSetup)},
    {"wpScanSetupString", "::WPObject::wpScanSetupString", SOM_PROC(wpobject_wpScanSetupString)},
    {"wpViewObject", "::WPObject::wpViewObject", SOM_PROC(wpobject_wpViewObject)},
    {"wpQueryDefaultView", "::WPObject::wpQueryDefaultView", SOM_PROC(wpobject_wpQueryDefaultView)},
    {"wpFindViewItem", "::WPObject::wpFindViewItem", SOM_PROC(wpobject_wpFindViewItem)},
    {"wpQueryHandle", "::WPObject::wpQueryHandle", SOM_PROC(wpobject_wpQueryHandle)},
    {"wpQueryFolder", "::WPObject::wpQueryFolder", SOM_PROC(wpobject_wpQueryFolder)},
    {"wpQueryTitle", "::WPObject::wpQueryTitle", SOM_PROC(wpobject_wpQueryTitle)},
    {"wpFindUseItem", "::WPObject::wpFindUseItem", SOM_PROC(wpobject_wpFindUseItem)},
    {"wpAddToObjUseList", "::WPObject::wpAddToObjUseList", SOM_PROC(wpobject_wpAddToObjUseList)},
    {"wpDeleteFromObjUseList", "::WPObject::wpDeleteFromObjUseList", SOM_PROC(wpobject_wpDeleteFromObjUseList)},
};

}  // namespace

ObjectNode* node_of(SOMObject* object) {
  // Until the class is built its data token is not set, so there is nothing to resolve with.
  if (!object || !WPObjectClassData.classObject) return nullptr;
  auto* data = static_cast<WPObjectData*>(somDataResolve(object, WPObjectCClassData.instanceDataToken));
  return data ? data->node : nullptr;
}

// Null takes the opener out again, after which wpViewObject returns NULLHANDLE unless the view is
// already open.
void set_view_opener(ViewOpener* opener) { g_opener.store(opener); }
ViewOpener* view_opener() { return g_opener.load(); }

}  // namespace os2::wps

extern "C" SOMClass* SOMLINK WPObjectNewClass(LONG majorVersion, LONG minorVersion) {
  using namespace os2::wps;
  // Both the parent and the metaclass are named in the class information below, so both have to
  // exist first.
  if (!SOMObjectNewClass(0, 0) || !M_WPObjectNewClass(1, 2)) return nullptr;
  // This size reserves the room for the node pointer. WPFileSystem, WPFolder and WPDataFile add
  // none of their own and use this one through WPObject's token.
  static somStaticClassInfo sci = make_class_info({"WPObject", "SOMObject", sizeof(WPObjectData), kNewMethods,
                                                   std::size(kNewMethods), nullptr, 0, "M_WPObject",
                                                   &WPObjectClassData, &WPObjectCClassData});
  return somBuildClass(1, &sci, majorVersion, minorVersion);
}
