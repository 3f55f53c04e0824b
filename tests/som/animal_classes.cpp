/*
 * Defines a metaclass and a chain of three classes as static tables and procedures, and builds
 * them on request. Each NewClass function first makes sure its ancestors are built, since the
 * tables name parents and metaclass by string, and then passes its static info to somBuildClass.
 * The build fills the exported class data, whose tokens the procedures use to find instance data.
 * Parent procedures that overrides call are resolved after a successful build and kept in globals.
 */
#include "animal_classes.h"

#include <cstdio>
#include <cstring>

AnimalCounters g_animal_counters;

extern "C" {
TAnimalClassDataStructure TAnimalClassData;
somCClassDataStructure TAnimalCClassData;
TDogClassDataStructure TDogClassData;
somCClassDataStructure TDogCClassData;
TPuppyClassDataStructure TPuppyClassData;
somCClassDataStructure TPuppyCClassData;
M_TAnimalClassDataStructure M_TAnimalClassData;
somCClassDataStructure M_TAnimalCClassData;
}

namespace {

// ---- M_TAnimal ------------------------------------------------------------

SOMObject* SOMLINK m_tanimal_clsMake(SOMClass* self) {
  // Here self is a class object, so made is counted separately for TAnimal and TDog. Objects made
  // by calling _somNew directly are not counted.
  auto* data = static_cast<M_TAnimalData*>(somDataResolve(self, M_TAnimalCClassData.instanceDataToken));
  data->made++;
  return _somNew(self);
}

LONG SOMLINK m_tanimal_clsMade(SOMClass* self) {
  return static_cast<M_TAnimalData*>(somDataResolve(self, M_TAnimalCClassData.instanceDataToken))->made;
}

const somNewMethod kMetaMethods[] = {
    {"clsMake", "::M_TAnimal::clsMake", SOM_PROC(m_tanimal_clsMake)},
    {"clsMade", "::M_TAnimal::clsMade", SOM_PROC(m_tanimal_clsMade)},
};
const somParentClass kMetaParents[] = {{"SOMClass", 1, 1}};
somStaticClassInfo g_meta_info = {
    SOM_SCI_LAYOUT_VERSION, "M_TAnimal", 1, 0, sizeof(M_TAnimalData), alignof(M_TAnimalData), 1, kMetaParents, 2, 2,
    kMetaMethods, 0, nullptr, nullptr, nullptr, -1, nullptr,
    reinterpret_cast<somClassDataStructure*>(&M_TAnimalClassData), &M_TAnimalCClassData};

// ---- TAnimal --------------------------------------------------------------

somTD_SOMObject_somInit animal_parent_somInit;
// Both pointers are called without a null check, so TAnimalNewClass has to fill them before the
// first instance is made.
somTD_SOMObject_somUninit animal_parent_somUninit;

void SOMLINK tanimal_somInit(SOMObject* self) {
  animal_parent_somInit(self);
  TAnimalGetData(self)->legs = 4;
}

void SOMLINK tanimal_somUninit(SOMObject* self) {
  // Teardown mirrors somInit: this class's own work comes first, the parent's last.
  g_animal_counters.uninits++;
  animal_parent_somUninit(self);
}

const char* SOMLINK tanimal_speak(SOMObject* self) {
  SOMMethodDebug("TAnimal", "tanimal_speak");
  // The text lives in the instance's 32-byte buffer, so the returned pointer dies with the object
  // and the next speak overwrites it.
  std::strcpy(TAnimalGetData(self)->sound, "...");
  return TAnimalGetData(self)->sound;
}

// The parent's own code calls speak through the table, so a subclass's
// override is what it reaches.
void SOMLINK tanimal_describe(SOMObject* self, char* buffer, ULONG size) {
  std::snprintf(buffer, size, "%s: %s (%d legs)", _somGetClassName(self), _speak(self),
                static_cast<int>(TAnimalGetData(self)->legs));
}

// Keep this order equal to the token order in TAnimalClassDataStructure: the build sees that
// struct through a generic pointer, without field names.
const somNewMethod kAnimalMethods[] = {
    {"speak", "::TAnimal::speak", SOM_PROC(tanimal_speak)},
    {"describe", "::TAnimal::describe", SOM_PROC(tanimal_describe)},
};
// A method may be named alone or qualified by the class that introduced it.
const somOverrideMethod kAnimalOverrides[] = {
    {"somInit", SOM_PROC(tanimal_somInit)},
    {"SOMObject::somUninit", SOM_PROC(tanimal_somUninit)},
};
const somParentClass kAnimalParents[] = {{"SOMObject", 1, 1}};
somStaticClassInfo g_animal_info = {
    SOM_SCI_LAYOUT_VERSION, "TAnimal", 1, 2, sizeof(TAnimalData), alignof(TAnimalData), 1, kAnimalParents, 2, 2,
    kAnimalMethods, 2, kAnimalOverrides, "M_TAnimal", nullptr, -1, nullptr,
    reinterpret_cast<somClassDataStructure*>(&TAnimalClassData), &TAnimalCClassData};

// ---- TDog -------------------------------------------------------------------

const char* SOMLINK tdog_speak(SOMObject* self) {
  std::strcpy(TAnimalGetData(self)->sound, "woof");
  return TAnimalGetData(self)->sound;
}

// Counts from zero without a somInit of its own, because new instance data starts zeroed; the
// first fetch returns 1.
LONG SOMLINK tdog_fetch(SOMObject* self) { return ++TDogGetData(self)->fetches; }

void SOMLINK tdog_class_init(SOMClass*) { g_animal_counters.dog_class_inits++; }

const somNewMethod kDogMethods[] = {{"fetch", "::TDog::fetch", SOM_PROC(tdog_fetch)}};
const somOverrideMethod kDogOverrides[] = {{"speak", SOM_PROC(tdog_speak)}};
const somParentClass kDogParents[] = {{"TAnimal", 1, 2}};
somStaticClassInfo g_dog_info = {
    SOM_SCI_LAYOUT_VERSION, "TDog", 1, 2, sizeof(TDogData), 0, 1, kDogParents, 1, 1,
    kDogMethods, 1, kDogOverrides, nullptr, tdog_class_init, -1, nullptr,
    reinterpret_cast<somClassDataStructure*>(&TDogClassData), &TDogCClassData};

// ---- TPuppy -----------------------------------------------------------------

somTD_TAnimal_speak puppy_parent_speak;

const char* SOMLINK tpuppy_speak(SOMObject* self) {
  // This call must come first: it rewrites the buffer to "woof", so the result is "woof-yip" every
  // time. Without it, repeated calls would keep appending and overrun the buffer.
  puppy_parent_speak(self);
  std::strcat(TAnimalGetData(self)->sound, "-yip");
  return TAnimalGetData(self)->sound;
}

const somOverrideMethod kPuppyOverrides[] = {{"TAnimal::speak", SOM_PROC(tpuppy_speak)}};
const somParentClass kPuppyParents[] = {{"TDog", 1, 0}};
somStaticClassInfo g_puppy_info = {
    SOM_SCI_LAYOUT_VERSION, "TPuppy", 1, 0, sizeof(TPuppyData), 0, 1, kPuppyParents, 0, 0,
    nullptr, 1, kPuppyOverrides, nullptr, nullptr, -1, nullptr,
    reinterpret_cast<somClassDataStructure*>(&TPuppyClassData), &TPuppyCClassData};

}  // namespace

extern "C" SOMClass* M_TAnimalNewClass(LONG major, LONG minor) {
  SOMClassNewClass(1, 1);
  return somBuildClass(1, &g_meta_info, major, minor);
}

extern "C" SOMClass* TAnimalNewClass(LONG major, LONG minor) {
  SOMObjectNewClass(1, 1);
  M_TAnimalNewClass(1, 0);
  SOMClass* cls = somBuildClass(1, &g_animal_info, major, minor);
  if (!cls) return nullptr;
  animal_parent_somInit = SOM_ParentNumResolve(SOMObject, 1, TAnimalCClassData.parentMtab, somInit);
  animal_parent_somUninit = SOM_ParentNumResolve(SOMObject, 1, TAnimalCClassData.parentMtab, somUninit);
  return cls;
}

extern "C" SOMClass* TDogNewClass(LONG major, LONG minor) {
  TAnimalNewClass(1, 2);
  return somBuildClass(1, &g_dog_info, major, minor);
}

extern "C" SOMClass* TPuppyNewClass(LONG major, LONG minor) {
  TDogNewClass(1, 2);
  SOMClass* cls = somBuildClass(1, &g_puppy_info, major, minor);
  // Parent 1 is TDog, while the token comes from TAnimal, which introduced speak; the result is
  // tdog_speak.
  if (cls) puppy_parent_speak = SOM_ParentNumResolve(TAnimal, 1, TPuppyCClassData.parentMtab, speak);
  return cls;
}
