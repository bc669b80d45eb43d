// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// Base of objects shared by several holders. Each holder owns one reference; the
// object deletes itself when the last one is given back, or at once when forced.

#include <cstdint>

class TVOK_ReferenceClass {
public:
  // The creator owns the first reference.
  TVOK_ReferenceClass() = default;
  TVOK_ReferenceClass(const TVOK_ReferenceClass&) = delete;
  TVOK_ReferenceClass& operator=(const TVOK_ReferenceClass&) = delete;

  void AddRef() { ++FRefCount; }
  // Gives back one reference. Deletes the object when Force is true or no reference
  // is left (the count below 1, so an over-released object is freed too). Every
  // reference is stale once the object is deleted.
  virtual void Release(bool Force = false);

  std::int32_t RefCount() const { return FRefCount; }

protected:
  // Only Release deletes: objects live on the heap and are never deleted directly.
  virtual ~TVOK_ReferenceClass() = default;

private:
  std::int32_t FRefCount = 1;
};
