// The class factory, the two exported entries' bodies and the module counters.
#include "driver_common/com_skeleton.h"

#include <gtest/gtest.h>

namespace driver {
namespace {

using platform::Guid;
using platform::HRESULT;

// Drives GetPluginClassObject, the factory it hands out and CanUnloadPluginNow with a small
// reference-counted object of the test's own. Two counts run side by side: gLiveObjects follows
// construction and destruction, while Module().objectCount feeds the unload answer. The module's
// counters outlast a single test, so a test must give back its references and locks, or a later
// check for S_OK would fail.
constexpr Guid kOwnClass = platform::MakeGuid("{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");
constexpr Guid kSettingsClass = platform::MakeGuid("{ABCE80D7-9F46-11D1-882A-00C04FB961EC}");
constexpr Guid kObjectInterface = platform::MakeGuid("{11111111-2222-3333-4444-555555555555}");

int gLiveObjects = 0;

// A plug-in object as the skeleton expects one: created with one reference,
// counted out of the module when its last reference goes.
class TestObject final : public platform::IUnknown {
 public:
  TestObject() { ++gLiveObjects; }
  HRESULT QueryInterface(const Guid& iid, void** out) override {
    if (iid == platform::IID_IUnknown || iid == kObjectInterface) {
      *out = this;
      // The caller gets a reference of its own, so a new object stands at two until its creator
      // releases the first.
      AddRef();
      return platform::S_OK;
    }
    *out = nullptr;
    return platform::E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++refs_; }
  std::uint32_t Release() override {
    if (--refs_ != 0) return refs_;
    delete this;
    // The counter belongs to the module, not the object, so it can still be lowered after the
    // delete. Nothing in this class raises it: the factory has to count the object in.
    --Module().objectCount;
    return 0;
  }

 private:
  // Private, so that no object can live on the stack and Release stays the way to destroy one.
  ~TestObject() { --gLiveObjects; }
  std::uint32_t refs_ = 1;
};

platform::IUnknown* CreateTestObject() { return new TestObject(); }
platform::IUnknown* CreateNothing() { return nullptr; }

platform::IClassFactory* Factory(CreatePluginObject create = &CreateTestObject) {
  void* out = nullptr;
  EXPECT_EQ(GetPluginClassObject(kOwnClass, create, kOwnClass, platform::IID_IClassFactory, &out), platform::S_OK);
  return static_cast<platform::IClassFactory*>(out);
}

TEST(ComSkeletonTest, ClassObjectOfTheModulesOwnClassOnly) {
  // A non-null marker tells "left alone" from "set to null": a foreign class leaves it, an unknown
  // interface clears it.
  void* out = reinterpret_cast<void*>(0x1234);
  EXPECT_EQ(GetPluginClassObject(kOwnClass, &CreateTestObject, kSettingsClass, platform::IID_IClassFactory, &out),
            platform::CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(out, reinterpret_cast<void*>(0x1234)) << "out pointer untouched";

  EXPECT_EQ(GetPluginClassObject(kOwnClass, &CreateTestObject, kOwnClass, kObjectInterface, &out),
            platform::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);

  EXPECT_EQ(GetPluginClassObject(kOwnClass, &CreateTestObject, kOwnClass, platform::IID_IUnknown, &out),
            platform::S_OK);
  auto* factory = static_cast<platform::IUnknown*>(out);
  ASSERT_NE(factory, nullptr);
  EXPECT_EQ(factory->AddRef(), 2u) << "the caller held the only reference";
  EXPECT_EQ(factory->Release(), 1u);
  EXPECT_EQ(factory->Release(), 0u);
}

TEST(ComSkeletonTest, CreateInstanceCountsObjectsAndRefusesAggregation) {
  platform::IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  void* out = nullptr;
  // Any non-null outer object will do; the factory is simply at hand.
  EXPECT_EQ(factory->CreateInstance(factory, kObjectInterface, &out), platform::CLASS_E_NOAGGREGATION);
  EXPECT_EQ(gLiveObjects, 0);
  EXPECT_EQ(CanUnloadPluginNow(), platform::S_OK);

  EXPECT_EQ(factory->CreateInstance(nullptr, platform::IID_IClassFactory, &out), platform::E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(gLiveObjects, 0) << "a refused interface destroys the new object";
  EXPECT_EQ(CanUnloadPluginNow(), platform::S_OK);

  ASSERT_EQ(factory->CreateInstance(nullptr, kObjectInterface, &out), platform::S_OK);
  auto* object = static_cast<platform::IUnknown*>(out);
  // Released first, so that the S_FALSE below can come only from the object.
  factory->Release();
  EXPECT_EQ(gLiveObjects, 1);
  EXPECT_EQ(CanUnloadPluginNow(), platform::S_FALSE) << "an object lives";
  EXPECT_EQ(object->Release(), 0u) << "the caller held the only reference";
  EXPECT_EQ(CanUnloadPluginNow(), platform::S_OK);

  platform::IClassFactory* empty = Factory(&CreateNothing);
  EXPECT_EQ(empty->CreateInstance(nullptr, kObjectInterface, &out), platform::E_OUTOFMEMORY);
  empty->Release();
}

TEST(ComSkeletonTest, ServerLocksKeepTheModule) {
  platform::IClassFactory* factory = Factory();
  EXPECT_EQ(factory->LockServer(1), platform::S_OK);
  EXPECT_EQ(factory->LockServer(1), platform::S_OK);
  // Two locks less one leave one, which outlives the factory that took it; a second factory then
  // lowers the same count to zero.
  EXPECT_EQ(factory->LockServer(0), platform::S_OK);
  factory->Release();
  EXPECT_EQ(CanUnloadPluginNow(), platform::S_FALSE);
  factory = Factory();
  factory->LockServer(0);
  factory->Release();
  EXPECT_EQ(CanUnloadPluginNow(), platform::S_OK);
}

}  // namespace
}  // namespace driver
