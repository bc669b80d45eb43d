// SPDX-License-Identifier: BSD-3-Clause
#include <gtest/gtest.h>

#include "video/VOK_ReferenceClass.h"

namespace VOK_Tests {
namespace {

// A counted object is taken through added references, plain releases and an optional forced one,
// as each table row says. Its destructor sets a bool owned by the test, so the outcome can be read
// after the object is gone. The release loop does not check that bool, so a row must not ask for
// more releases than there are holders.
class Probe final : public TVOK_ReferenceClass {
public:
  explicit Probe(bool& Destroyed) : FDestroyed(Destroyed) {}
  ~Probe() override { FDestroyed = true; }

private:
  bool& FDestroyed;
};

struct ReleaseCase {
  const char* Name;
  int AddRefs;
  int Releases;     // plain releases, in order
  bool ForceAtEnd;  // one forced release after them
  bool Destroyed;
  int RefCountLeft;  // when still alive
};

const ReleaseCase kReleaseCases[] = {
    {"one release frees a new object", 0, 1, false, true, 0},
    {"a second holder keeps it alive", 1, 1, false, false, 1},
    {"the last of two releases frees it", 1, 2, false, true, 0},
    {"force frees whatever the count", 2, 0, true, true, 0},
    {"force frees a shared object after one release", 3, 1, true, true, 0},
    {"no release keeps the first reference", 0, 0, false, false, 1},
};

TEST(ReferenceClassTest, CountsHoldersAndFreesOnLastOrForcedRelease) {
  for (const ReleaseCase& c : kReleaseCases) {
    SCOPED_TRACE(c.Name);
    bool destroyed = false;
    auto* probe = new Probe(destroyed);
    EXPECT_EQ(probe->RefCount(), 1);
    for (int i = 0; i < c.AddRefs; ++i) {
      probe->AddRef();
    }
    EXPECT_EQ(probe->RefCount(), 1 + c.AddRefs);
    for (int i = 0; i < c.Releases; ++i) {
      probe->Release(false);
    }
    if (c.ForceAtEnd) {
      probe->Release(true);
    }
    EXPECT_EQ(destroyed, c.Destroyed);
    // The pointer dangles once the object is freed, so the count is read only while it lives. With
    // one AddRef and one release, 2 drops to 1.
    if (!destroyed) {
      EXPECT_EQ(probe->RefCount(), c.RefCountLeft);
      probe->Release(true);  // tidy up
      EXPECT_TRUE(destroyed);
    }
  }
}

}  // namespace
}  // namespace VOK_Tests
