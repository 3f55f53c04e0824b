// A small class library for the kernel's tests, written the way a class
// library defines its classes: static class information, exported class
// data, method procedures, and calls through the method table.
//
//   M_TAnimal (metaclass: clsMake, clsMade)
//   TAnimal   (speak, describe; overrides somInit, somUninit)
//     TDog    (fetch; overrides speak; class-init function)
//       TPuppy  (overrides speak and calls TDog's)
#pragma once

#include "os2/som.h"

struct TAnimalData {
  LONG legs;
  char sound[32];
};
struct TDogData {
  LONG fetches;
};
struct TPuppyData {
  LONG age;
};
struct M_TAnimalData {
  LONG made;  // instances made through clsMake, per class object
};

struct TAnimalClassDataStructure {
  SOMClass* classObject;
  somMToken speak;
  somMToken describe;
};
struct TDogClassDataStructure {
  SOMClass* classObject;
  somMToken fetch;
};
struct TPuppyClassDataStructure {
  SOMClass* classObject;
};
struct M_TAnimalClassDataStructure {
  SOMClass* classObject;
  somMToken clsMake;
  somMToken clsMade;
};

extern "C" {
extern TAnimalClassDataStructure TAnimalClassData;
extern somCClassDataStructure TAnimalCClassData;
extern TDogClassDataStructure TDogClassData;
extern somCClassDataStructure TDogCClassData;
extern TPuppyClassDataStructure TPuppyClassData;
extern somCClassDataStructure TPuppyCClassData;
extern M_TAnimalClassDataStructure M_TAnimalClassData;
extern somCClassDataStructure M_TAnimalCClassData;

SOMClass* TAnimalNewClass(LONG major, LONG minor);
SOMClass* TDogNewClass(LONG major, LONG minor);
SOMClass* TPuppyNewClass(LONG major, LONG minor);
SOMClass* M_TAnimalNewClass(LONG major, LONG minor);
}

typedef const char*(SOMLINK* somTD_TAnimal_speak)(SOMObject*);
typedef void(SOMLINK* somTD_TAnimal_describe)(SOMObject*, char* buffer, ULONG size);
typedef LONG(SOMLINK* somTD_TDog_fetch)(SOMObject*);
typedef SOMObject*(SOMLINK* somTD_M_TAnimal_clsMake)(SOMClass*);
typedef LONG(SOMLINK* somTD_M_TAnimal_clsMade)(SOMClass*);

#define _speak(obj) SOM_Resolve(obj, TAnimal, speak)(obj)
#define _describe(obj, buf, size) SOM_Resolve(obj, TAnimal, describe)((obj), (buf), (size))
#define _fetch(obj) SOM_Resolve(obj, TDog, fetch)(obj)
#define _clsMake(cls) SOM_Resolve(cls, M_TAnimal, clsMake)(cls)
#define _clsMade(cls) SOM_Resolve(cls, M_TAnimal, clsMade)(cls)

#define TAnimalGetData(obj) ((TAnimalData*)somDataResolve((obj), TAnimalCClassData.instanceDataToken))
#define TDogGetData(obj) ((TDogData*)somDataResolve((obj), TDogCClassData.instanceDataToken))
#define TPuppyGetData(obj) ((TPuppyData*)somDataResolve((obj), TPuppyCClassData.instanceDataToken))

// What the classes' procedures have seen, for the tests to check.
struct AnimalCounters {
  int dog_class_inits;
  int uninits;
};
extern AnimalCounters g_animal_counters;
