// Method calls through the table: overrides reached from anywhere, parent
// resolution, and each class's instance data at its own token.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "animal_classes.h"

namespace {

// Objects are released through their own class's methods; a plain delete would skip somUninit.
struct SomObjectDeleter {
  void operator()(SOMObject* obj) const { _somFree(obj); }
};
using ObjectPtr = std::unique_ptr<SOMObject, SomObjectDeleter>;

ObjectPtr make(SOMClass* cls) { return ObjectPtr(_somNew(cls)); }

std::string describe(SOMObject* obj) {
  // The longest text expected here, "TPuppy: woof-yip (4 legs)", takes 26 bytes with its
  // terminator.
  char text[64] = {};
  _describe(obj, text, sizeof text);
  return text;
}

TEST(SomDispatch, OverrideRunsWhereverTheMethodIsCalled) {
  // Must come before the rows are filled in, because they copy the class objects, which are null
  // until the classes are built.
  ASSERT_NE(TPuppyNewClass(1, 0), nullptr);
  struct Row {
    SOMClass* cls;
    const char* speech;
    const char* description;
  } rows[] = {
      {TAnimalClassData.classObject, "...", "TAnimal: ... (4 legs)"},
      {TDogClassData.classObject, "woof", "TDog: woof (4 legs)"},
      {TPuppyClassData.classObject, "woof-yip", "TPuppy: woof-yip (4 legs)"},
  };
  for (const Row& row : rows) {
    ObjectPtr obj = make(row.cls);
    ASSERT_TRUE(obj);
    EXPECT_STREQ(_speak(obj.get()), row.speech);
    // describe is TAnimal's own code; it calls speak through the table.
    EXPECT_EQ(describe(obj.get()), row.description);
  }
}

TEST(SomDispatch, ParentResolutionReachesEachParentsImplementation) {
  ASSERT_NE(TPuppyNewClass(1, 0), nullptr);
  ObjectPtr puppy = make(TPuppyClassData.classObject);
  // The token and parent number stay fixed and only the starting class changes. TPuppy's data
  // leads to TDog's "woof" and TDog's data to TAnimal's "...", even though the object is a puppy
  // in both calls.
  auto parent_of = [](somCClassDataStructure& cdata) {
    return SOM_ParentNumResolve(TAnimal, 1, cdata.parentMtab, speak);
  };
  EXPECT_STREQ(parent_of(TPuppyCClassData)(puppy.get()), "woof");
  EXPECT_STREQ(parent_of(TDogCClassData)(puppy.get()), "...");
  // Parents are numbered from 1 and TPuppy has one, so both 2 and 0 fall outside the list and give
  // null.
  EXPECT_EQ(somParentNumResolve(TPuppyCClassData.parentMtab, 2, TAnimalClassData.speak), nullptr);
  EXPECT_EQ(somParentNumResolve(TPuppyCClassData.parentMtab, 0, TAnimalClassData.speak), nullptr);
}

TEST(SomDispatch, EachLevelsInstanceDataLiesAtItsOwnToken) {
  ASSERT_NE(TPuppyNewClass(1, 0), nullptr);
  ObjectPtr puppy = make(TPuppyClassData.classObject);
  auto* animal = TAnimalGetData(puppy.get());
  auto* dog = TDogGetData(puppy.get());
  auto* pup = TPuppyGetData(puppy.get());
  ASSERT_TRUE(animal && dog && pup);

  // The parts are in order, apart, and inside the instance.
  auto* base = reinterpret_cast<char*>(puppy.get());
  auto* end = base + _somGetInstanceSize(TPuppyClassData.classObject);
  // Adding 1 to a typed pointer gives the end of that part, so the next may start there or later,
  // after padding. The last part may touch the end of the instance but not pass it.
  EXPECT_GE(reinterpret_cast<char*>(animal), base + sizeof(SOMAny));
  EXPECT_GE(reinterpret_cast<char*>(dog), reinterpret_cast<char*>(animal + 1));
  EXPECT_GE(reinterpret_cast<char*>(pup), reinterpret_cast<char*>(dog + 1));
  EXPECT_LE(reinterpret_cast<char*>(pup + 1), end);

  // Each class's code reaches its own part: somInit set the legs, fetch
  // counts in TDog's part, and TPuppy's part is left alone.
  pup->age = 7;
  EXPECT_EQ(animal->legs, 4);
  EXPECT_EQ(_fetch(puppy.get()), 1);
  EXPECT_EQ(_fetch(puppy.get()), 2);
  EXPECT_EQ(dog->fetches, 2);
  EXPECT_EQ(pup->age, 7);
  EXPECT_STREQ(_speak(puppy.get()), "woof-yip");
  // The puppy's text is stored in TAnimal's part, since the overrides write through TAnimal's
  // token.
  EXPECT_STREQ(animal->sound, "woof-yip");

  // A dog has no puppy part.
  ObjectPtr dog_only = make(TDogClassData.classObject);
  // A token for a part the object lacks resolves to null, not to an address past the instance.
  EXPECT_EQ(TPuppyGetData(dog_only.get()), nullptr);
  EXPECT_EQ(TDogGetData(dog_only.get())->fetches, 0);
}

TEST(SomDispatch, MethodsAClassDoesNotHaveDoNotResolve) {
  ASSERT_NE(TDogNewClass(1, 2), nullptr);
  ObjectPtr animal = make(TAnimalClassData.classObject);
  // TDog introduces fetch below TAnimal, so a plain animal has no procedure for it.
  EXPECT_EQ(somResolve(animal.get(), TDogClassData.fetch), nullptr);
  EXPECT_EQ(somResolve(nullptr, TAnimalClassData.speak), nullptr);
  EXPECT_EQ(somResolve(animal.get(), nullptr), nullptr);
  EXPECT_EQ(somDataResolve(animal.get(), nullptr), nullptr);
  EXPECT_FALSE(_somRespondsTo(animal.get(), somIdFromString("fetch")));
  EXPECT_TRUE(_somRespondsTo(animal.get(), somIdFromString("speak")));
  EXPECT_TRUE(_somRespondsTo(animal.get(), somIdFromString("somFree")));
  // The root calls do nothing on what cannot answer them.
  EXPECT_EQ(_somGetName(animal.get()), nullptr);
  EXPECT_EQ(_somGetClass(nullptr), nullptr);
  _somFree(nullptr);
}

TEST(SomDispatch, FreeRunsUninitThroughTheTableAndRenewUsesTheCallersMemory) {
  ASSERT_NE(TDogNewClass(1, 2), nullptr);
  // Other tests free animals too, so only the difference from this value means anything.
  int before = g_animal_counters.uninits;
  _somFree(_somNew(TDogClassData.classObject));
  EXPECT_EQ(g_animal_counters.uninits, before + 1);

  SOMClass* dog = TDogClassData.classObject;
  // The element type gives alignment fit for any ordinary data. The division rounds down, so one
  // element is added: with 16-byte elements, a 50-byte instance gets 3 + 1, or 64 bytes.
  std::vector<std::max_align_t> buffer(static_cast<size_t>(_somGetInstanceSize(dog)) / sizeof(std::max_align_t) + 1);
  // Filling with a nonzero pattern proves that _somRenew clears the instance data; otherwise
  // fetches could read 0 by luck.
  std::memset(buffer.data(), 0xAB, buffer.size() * sizeof(std::max_align_t));
  SOMObject* obj = _somRenew(dog, buffer.data());
  ASSERT_EQ(static_cast<void*>(obj), static_cast<void*>(buffer.data()));
  EXPECT_EQ(TAnimalGetData(obj)->legs, 4);
  EXPECT_EQ(TDogGetData(obj)->fetches, 0);
  EXPECT_STREQ(_speak(obj), "woof");
  // The vector owns this memory, so the object is only uninitialized here, not freed.
  _somUninit(obj);
  EXPECT_EQ(g_animal_counters.uninits, before + 2);
}

}  // namespace
