// Building classes from static class information: what gets filled in,
// version checks, class-init, several parents, and builds that must fail.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "animal_classes.h"
#include "som/diagnostics.h"

namespace {

TEST(SomBuild, FillsClassDataAndRegistersByNameAndVersion) {
  // Building TPuppy also builds TDog, TAnimal and M_TAnimal, so the class data of the whole chain
  // can be checked here.
  SOMClass* puppy = TPuppyNewClass(1, 0);
  ASSERT_NE(puppy, nullptr);
  EXPECT_EQ(TPuppyClassData.classObject, puppy);
  EXPECT_NE(TAnimalClassData.speak, nullptr);
  EXPECT_NE(TAnimalClassData.describe, nullptr);
  EXPECT_NE(TAnimalClassData.speak, TAnimalClassData.describe);
  EXPECT_NE(TDogCClassData.instanceDataToken, TAnimalCClassData.instanceDataToken);
  SOMObject* animal = _somNew(TAnimalClassData.classObject);
  // With a single parent, the parentMtab list has one node, and it points to the same method table
  // that TAnimal instances carry.
  EXPECT_EQ(TDogCClassData.parentMtab->mtab, animal->mtab);
  EXPECT_EQ(TDogCClassData.parentMtab->next, nullptr);
  _somFree(animal);

  EXPECT_STREQ(_somGetName(puppy), "TPuppy");
  LONG major = 0, minor = 0;
  _somGetVersionNumbers(TDogClassData.classObject, &major, &minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 2);
  EXPECT_GT(_somGetInstanceSize(puppy), _somGetInstanceSize(TDogClassData.classObject));
  EXPECT_EQ(_somGetParent(puppy), TDogClassData.classObject);

  // A lookup matches when the major version is equal and the minor is no higher than the class's
  // own; 0.0 accepts any version. TDog is 1.2, so 1.1 finds it while 1.3 and 2.0 do not. Names are
  // case-sensitive.
  struct Lookup {
    const char* name;
    LONG major, minor;
    SOMClass* expected;
  } lookups[] = {
      {"TDog", 1, 2, TDogClassData.classObject}, {"TDog", 1, 1, TDogClassData.classObject},
      {"TDog", 0, 0, TDogClassData.classObject}, {"TDog", 1, 3, nullptr},
      {"TDog", 2, 0, nullptr},                    {"tdog", 0, 0, nullptr},
      {"SOMObject", 1, 1, _SOMObject},           {"SOMClass", 0, 0, _SOMClass},
  };
  for (const Lookup& l : lookups)
    EXPECT_EQ(somFindClass(l.name, l.major, l.minor), l.expected) << l.name << " " << l.major << "." << l.minor;
}

TEST(SomBuild, BuildingAgainReturnsTheClassAndChecksTheVersion) {
  SOMClass* dog = TDogNewClass(1, 2);
  ASSERT_NE(dog, nullptr);
  EXPECT_EQ(TDogNewClass(0, 0), dog);
  EXPECT_EQ(TDogNewClass(1, 1), dog);
  // Asking for more than the existing 1.2 gives null and a report, but the class that is already
  // built stays as it was.
  EXPECT_EQ(TDogNewClass(1, 5), nullptr);
  EXPECT_NE(som::last_report().find("not 1.5"), std::string::npos) << som::last_report();
  EXPECT_EQ(TDogClassData.classObject, dog);
  // The counter is global to the process, so 1 must hold however many tests have asked for TDog
  // before.
  EXPECT_EQ(g_animal_counters.dog_class_inits, 1);
}

// TCat is built only here, by many threads at once.
struct TCatClassDataStructure {
  SOMClass* classObject;
};
TCatClassDataStructure TCatClassData;
somCClassDataStructure TCatCClassData;
// Atomic, so that a wrong second run on another thread would be counted reliably instead of racing
// with the first.
std::atomic<int> g_cat_inits{0};
// The nested build enters somBuildClass again before the TCat build has returned, so a kernel that
// held a non-recursive lock here would hang the test.
void SOMLINK tcat_class_init(SOMClass*) {
  g_cat_inits++;
  // A class library may build further classes from its class-init.
  TPuppyNewClass(1, 0);
}
const somParentClass kCatParents[] = {{"TAnimal", 1, 2}};
somStaticClassInfo g_cat_info = {
    SOM_SCI_LAYOUT_VERSION, "TCat", 1, 0, 0, 0, 1, kCatParents, 0, 0, nullptr, 0, nullptr, nullptr, tcat_class_init, -1,
    nullptr, reinterpret_cast<somClassDataStructure*>(&TCatClassData), &TCatCClassData};

TEST(SomBuild, ClassInitRunsOnceWhenManyThreadsBuildTheClass) {
  // Sized before the threads start and not resized later, so each thread can write its own slot
  // without a lock.
  std::vector<SOMClass*> built(8, nullptr);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < built.size(); ++i)
    threads.emplace_back([&built, i] {
      // The parent has to exist before TCat can be built, so each thread asks for it first. If no
      // earlier test built TAnimal, its build is contended as well.
      TAnimalNewClass(1, 2);
      built[i] = somBuildClass(1, &g_cat_info, 1, 0);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(g_cat_inits, 1);
  // Comparing sets shows that all eight threads got the same class. The null check that follows
  // rules out eight failed builds, which would also collapse into one element.
  EXPECT_EQ(std::set<SOMClass*>(built.begin(), built.end()), std::set<SOMClass*>{TCatClassData.classObject});
  EXPECT_NE(TCatClassData.classObject, nullptr);
}

// TPetDog has two parents: TDog and TPet. Each ancestor appears once, so
// SOMObject's part and TAnimal's somInit are shared.
struct TPetData {
  LONG owner;
};
struct TPetClassDataStructure {
  SOMClass* classObject;
  somMToken owner;
};
TPetClassDataStructure TPetClassData;
somCClassDataStructure TPetCClassData;
struct TPetDogClassDataStructure {
  SOMClass* classObject;
};
TPetDogClassDataStructure TPetDogClassData;
somCClassDataStructure TPetDogCClassData;
typedef LONG(SOMLINK* somTD_TPet_owner)(SOMObject*);

LONG SOMLINK tpet_owner(SOMObject* self) {
  return static_cast<TPetData*>(somDataResolve(self, TPetCClassData.instanceDataToken))->owner;
}
LONG SOMLINK tpetdog_owner(SOMObject* self) {
  // TPet is the second parent, hence the 2. The added 1000 shows that both the override and the
  // parent's procedure ran: an owner of 5 comes back as 1005.
  return 1000 + SOM_ParentNumResolve(TPet, 2, TPetDogCClassData.parentMtab, owner)(self);
}
const somNewMethod kPetMethods[] = {{"owner", "::TPet::owner", SOM_PROC(tpet_owner)}};
// The parent count is 0 and the list null, which the build accepts for a class that names no
// parent.
somStaticClassInfo g_pet_info = {
    SOM_SCI_LAYOUT_VERSION, "TPet", 1, 0, sizeof(TPetData), 0, 0, nullptr, 1, 1, kPetMethods, 0, nullptr, nullptr,
    nullptr, -1, nullptr, reinterpret_cast<somClassDataStructure*>(&TPetClassData), &TPetCClassData};
const somParentClass kPetDogParents[] = {{"TDog", 1, 2}, {"TPet", 1, 0}};
const somOverrideMethod kPetDogOverrides[] = {{"owner", SOM_PROC(tpetdog_owner)}};
// Entries here must be direct parents; the failure table below shows a build refused for listing
// SOMObject, which is only a more distant ancestor. The order may differ from that of the parent
// list, as it does here.
const char* const kPetDogDirectInits[] = {"TPet", "TDog"};
somStaticClassInfo g_petdog_info = {
    SOM_SCI_LAYOUT_VERSION, "TPetDog", 1, 0, 0, 0, 2, kPetDogParents, 0, 0, nullptr, 1, kPetDogOverrides, nullptr,
    nullptr, 2, kPetDogDirectInits, reinterpret_cast<somClassDataStructure*>(&TPetDogClassData), &TPetDogCClassData};

TEST(SomBuild, ClassWithTwoParentsHasBothParentsMethodsAndData) {
  ASSERT_NE(TDogNewClass(1, 2), nullptr);
  ASSERT_NE(somBuildClass(1, &g_pet_info, 1, 0), nullptr);
  SOMClass* cls = somBuildClass(3, &g_petdog_info, 1, 0);
  ASSERT_NE(cls, nullptr);

  SOMObject* obj = _somNew(cls);
  // TPet has no method that sets the owner, so the test writes the field through TPet's data
  // token.
  static_cast<TPetData*>(somDataResolve(obj, TPetCClassData.instanceDataToken))->owner = 5;
  EXPECT_STREQ(_speak(obj), "woof");
  EXPECT_EQ(_fetch(obj), 1);
  EXPECT_EQ(SOM_Resolve(obj, TPet, owner)(obj), 1005);
  EXPECT_EQ(TAnimalGetData(obj)->legs, 4);
  EXPECT_TRUE(_somIsA(obj, TPetClassData.classObject));
  EXPECT_TRUE(_somIsA(obj, TAnimalClassData.classObject));
  // Implicit metaclass: TDog's, since TPet's (SOMClass) is its ancestor.
  EXPECT_EQ(SOM_GetClass(cls), M_TAnimalClassData.classObject);

  // Compared as char pointers so that the struct sizes are added in bytes. The expected layout is
  // TAnimal's part, then TDog's, then TPet's, with no overlap; gaps for alignment are allowed.
  auto* pet = static_cast<char*>(somDataResolve(obj, TPetCClassData.instanceDataToken));
  auto* dog = static_cast<char*>(somDataResolve(obj, TDogCClassData.instanceDataToken));
  auto* animal = static_cast<char*>(somDataResolve(obj, TAnimalCClassData.instanceDataToken));
  EXPECT_TRUE(pet >= dog + sizeof(TDogData) && dog >= animal + sizeof(TAnimalData));
  _somFree(obj);
}

// ---- Builds that fail -------------------------------------------------------

struct TBadClassDataStructure {
  SOMClass* classObject;
  // Two slots, to match the maximum of two methods in the base information below.
  somMToken methods[2];
};

// Only the address matters: the builds that use it are expected to fail, so no object exists to
// call it on.
const char* SOMLINK bad_speak(SOMObject*) { return "bad"; }

struct BadCase {
  const char* what;
  // Edits a copy of information that would otherwise build, so the failure can be put down to what
  // the row changed.
  std::function<void(somStaticClassInfo&)> change;
  const char* reason;  // part of the report
  // The version the caller asks for. The default 0.0 accepts any, so rows that leave it out are
  // not testing this check.
  LONG major = 0, minor = 0;
};

TEST(SomBuild, BadInformationFailsCleanly) {
  // Builds TAnimal, the parent the base information names, and also TDog. The rows naming TDog as
  // an override's class or as a metaclass should fail because it is unsuitable, not because it is
  // absent.
  ASSERT_NE(TDogNewClass(1, 2), nullptr);
  // These tables are static so that the lambdas below can use them without capturing anything.
  static const somParentClass missing[] = {{"TNoSuchClass", 0, 0}};
  static const somParentClass too_new[] = {{"TAnimal", 1, 9}};
  static const somParentClass other_major[] = {{"TAnimal", 2, 0}};
  static const somOverrideMethod unknown_override[] = {{"wpPopulate", SOM_PROC(bad_speak)}};
  static const somOverrideMethod not_an_ancestor[] = {{"TDog::fetch", SOM_PROC(bad_speak)}};
  static const somOverrideMethod no_procedure[] = {{"speak", nullptr}};
  static const somNewMethod clash[] = {{"speak", "::TBad::speak", SOM_PROC(bad_speak)}};
  // Serves two rows. The one that lowers maxMethods to 1 has duplicate names too, yet its report
  // must mention the exceeded maximum.
  static const somNewMethod twice[] = {{"howl", "", SOM_PROC(bad_speak)}, {"howl", "", SOM_PROC(bad_speak)}};
  static const char* const not_parents[] = {"SOMObject"};

  const BadCase cases[] = {
      {"missing parent", [](auto& s) { s.parents = missing; }, "TNoSuchClass does not exist"},
      {"parent too old", [](auto& s) { s.parents = too_new; }, "is version 1.2, not 1.9"},
      {"parent of another major version", [](auto& s) { s.parents = other_major; }, "is version 1.2, not 2.0"},
      {"this class too old for the caller", [](auto&) {}, "is version 1.0, not 1.9", 1, 9},
      {"layout version", [](auto& s) { s.layoutVersion = 3; }, "layout 3"},
      {"override of an unknown method", [](auto& s) { s.overrides = unknown_override; s.overrideCount = 1; },
       "override of wpPopulate"},
      {"override naming a class that is no ancestor", [](auto& s) { s.overrides = not_an_ancestor; s.overrideCount = 1; },
       "override of TDog::fetch"},
      {"override without procedure", [](auto& s) { s.overrides = no_procedure; s.overrideCount = 1; }, "no procedure"},
      {"new method an ancestor has", [](auto& s) { s.newMethods = clash; s.newMethodCount = 1; },
       "already introduced by an ancestor"},
      {"new method twice", [](auto& s) { s.newMethods = twice; s.newMethodCount = 2; }, "introduced twice"},
      {"more methods than room", [](auto& s) { s.newMethods = twice; s.newMethodCount = 2; s.maxMethods = 1; },
       "exceed the maximum"},
      {"metaclass that is no metaclass", [](auto& s) { s.explicitMetaclass = "TDog"; }, "is no metaclass"},
      {"metaclass below the parent's", [](auto& s) { s.explicitMetaclass = "SOMClass"; },
       "does not descend from M_TAnimal"},
      {"odd alignment", [](auto& s) { s.instanceDataAlignment = 3; }, "alignment 3"},
      {"direct init of a non-parent", [](auto& s) { s.directInitCount = 1; s.directInitClasses = not_parents; },
       "no parent: SOMObject"},
      {"no class data", [](auto& s) { s.classData = nullptr; }, "no class data"},
  };
  static const somParentClass animal[] = {{"TAnimal", 1, 2}};
  int n = 0;
  for (const BadCase& c : cases) {
    // Each row gets its own name, TBad0, TBad1 and so on, so a class wrongly left registered by
    // one row cannot disturb the next.
    std::string name = "TBad" + std::to_string(n++);
    // Starts zeroed, so a class object found here after the build could only have been written by
    // it.
    TBadClassDataStructure data{};
    somCClassDataStructure cdata{};
    somStaticClassInfo sci = {SOM_SCI_LAYOUT_VERSION, name.c_str(), 1, 0, 4, 0, 1, animal, 2, 0, nullptr, 0, nullptr,
                              nullptr, nullptr, -1, nullptr, reinterpret_cast<somClassDataStructure*>(&data), &cdata};
    c.change(sci);
    // Without this, a report left by an earlier row could satisfy the search for the reason.
    som::clear_last_report();
    EXPECT_EQ(somBuildClass(1, &sci, c.major, c.minor), nullptr) << c.what;
    EXPECT_NE(som::last_report().find(c.reason), std::string::npos) << c.what << ": " << som::last_report();
    // A failed build must leave nothing behind, neither an exported class object nor a registered
    // name.
    EXPECT_EQ(data.classObject, nullptr) << c.what;
    EXPECT_EQ(somFindClass(name.c_str(), 0, 0), nullptr) << c.what;
  }
}

TEST(SomBuild, ASecondClassOfTheSameNameIsRefused) {
  ASSERT_NE(TDogNewClass(1, 2), nullptr);
  TBadClassDataStructure data{};
  somCClassDataStructure cdata{};
  static const somParentClass animal[] = {{"TAnimal", 1, 2}};
  // Name and version equal the real TDog's, but the information and class data are different
  // objects. TDogNewClass passes its original information again and gets the class back; this one
  // must be refused.
  somStaticClassInfo sci = {SOM_SCI_LAYOUT_VERSION, "TDog", 1, 2, 0, 0, 1, animal, 0, 0, nullptr, 0, nullptr,
                            nullptr, nullptr, -1, nullptr, reinterpret_cast<somClassDataStructure*>(&data), &cdata};
  EXPECT_EQ(somBuildClass(1, &sci, 1, 2), nullptr);
  EXPECT_NE(som::last_report().find("a different class of that name exists"), std::string::npos);
  EXPECT_EQ(data.classObject, nullptr);
  // Null information gives a null class.
  EXPECT_EQ(somBuildClass(1, nullptr, 0, 0), nullptr);
}

}  // namespace
