// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// One reference of a reference-counted object, given back when its holder ends:
//   TVOK_ReferenceHolder<TVOK_TheoraVideo> Video(VideoManager->Load(Name));
// Whoever created the object or added the reference hands it to the holder.

#include <memory>

#include "video/VOK_ReferenceClass.h"

struct TVOK_ReleaseReference {
  void operator()(TVOK_ReferenceClass* Object) const { Object->Release(); }
};

template <class T>
using TVOK_ReferenceHolder = std::unique_ptr<T, TVOK_ReleaseReference>;
