// Classes are objects too: class-of and is-a on objects and classes, and a
// metaclass whose class methods run on the class objects of its instances.
#include <gtest/gtest.h>

#include "animal_classes.h"

namespace {

TEST(SomClasses, ClassOfAndIsA) {
  ASSERT_NE(TPuppyNewClass(1, 0), nullptr);
  SOMClass* animal = TAnimalClassData.classObject;
  SOMClass* dog = TDogClassData.classObject;
  SOMClass* puppy = TPuppyClassData.classObject;
  SOMObject* obj = _somNew(dog);

  EXPECT_EQ(_somGetClass(obj), dog);
  EXPECT_EQ(SOM_GetClass(obj), dog);
  EXPECT_STREQ(_somGetClassName(obj), "TDog");

  struct Row {
    SOMClass* cls;
    bool is_a, instance_of;
  } rows[] = {
      {dog, true, true}, {animal, true, false}, {_SOMObject, true, false}, {puppy, false, false}, {_SOMClass, false, false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(_somIsA(obj, r.cls), r.is_a) << _somGetName(r.cls);
    EXPECT_EQ(_somIsInstanceOf(obj, r.cls), r.instance_of) << _somGetName(r.cls);
    EXPECT_EQ(_somDescendedFrom(dog, r.cls), r.is_a) << _somGetName(r.cls);
  }
  // An object that is no class is refused where a class is wanted.
  EXPECT_FALSE(_somIsA(obj, obj));
  _somFree(obj);

  // Class objects are instances of their metaclass, and so of SOMClass.
  EXPECT_EQ(SOM_GetClass(animal), M_TAnimalClassData.classObject);
  EXPECT_TRUE(_somIsA(dog, _SOMClass));
  EXPECT_TRUE(_somIsA(dog, M_TAnimalClassData.classObject));
  EXPECT_FALSE(_somIsA(dog, animal));
  EXPECT_EQ(SOM_GetClass(_SOMObject), _SOMClass);
  EXPECT_EQ(SOM_GetClass(_SOMClass), _SOMClass);
  EXPECT_EQ(_somGetParent(_SOMClass), _SOMObject);
  EXPECT_EQ(_somGetParent(_SOMObject), nullptr);
}

TEST(SomClasses, ClassMethodsRunOnEachClassObjectWithItsOwnClassData) {
  ASSERT_NE(TPuppyNewClass(1, 0), nullptr);
  SOMClass* animal = TAnimalClassData.classObject;
  SOMClass* dog = TDogClassData.classObject;
  // TDog names no metaclass: it takes TAnimal's.
  ASSERT_EQ(SOM_GetClass(dog), M_TAnimalClassData.classObject);

  LONG animals_before = _clsMade(animal);
  LONG dogs_before = _clsMade(dog);
  SOMObject* made_dog = _clsMake(dog);
  SOMObject* made_animal = _clsMake(animal);
  SOMObject* second_dog = _clsMake(dog);
  EXPECT_EQ(SOM_GetClass(made_dog), dog);
  EXPECT_EQ(SOM_GetClass(made_animal), animal);
  EXPECT_STREQ(_speak(second_dog), "woof");
  EXPECT_EQ(_clsMade(dog), dogs_before + 2);
  EXPECT_EQ(_clsMade(animal), animals_before + 1);
  for (SOMObject* o : {made_dog, made_animal, second_dog}) _somFree(o);

  // Class methods are the metaclass's; instances do not have them.
  SOMObject* plain = _somNew(animal);
  EXPECT_EQ(somResolve(plain, M_TAnimalClassData.clsMake), nullptr);
  EXPECT_EQ(somResolve(_SOMClass, M_TAnimalClassData.clsMake), nullptr);
  _somFree(plain);
}

TEST(SomClasses, ClassObjectsAreMadeOnlyByBuildingAndNeverFreed) {
  ASSERT_NE(TDogNewClass(1, 2), nullptr);
  SOMClass* dog = TDogClassData.classObject;
  EXPECT_EQ(_somNew(M_TAnimalClassData.classObject), nullptr);
  EXPECT_EQ(_somNew(_SOMClass), nullptr);
  _somFree(dog);
  EXPECT_STREQ(_somGetName(dog), "TDog");
  EXPECT_EQ(_somGetMethodToken(dog, somIdFromString("fetch")), TDogClassData.fetch);
  EXPECT_EQ(_somGetMethodToken(dog, somIdFromString("TAnimal::speak")), TAnimalClassData.speak);
  EXPECT_EQ(_somGetMethodToken(_SOMObject, somIdFromString("speak")), nullptr);
}

}  // namespace
