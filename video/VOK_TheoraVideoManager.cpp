// SPDX-License-Identifier: BSD-3-Clause
#include <algorithm>

#include "video/VOK_TheoraVideo.h"
#include "video/VOK_Utils.h"

std::unique_ptr<TVOK_TheoraVideoManager> VideoManager;

std::string NormaliseVideoName(const std::string& Name) {
  return ChangeFileExtension(MakeAbsolutePath(Name, VideosFolder()), ".ogv");
}

TVOK_TheoraVideoManager::TVOK_TheoraVideoManager() = default;

// Each forced release runs the video's destructor, which takes it off the list.
TVOK_TheoraVideoManager::~TVOK_TheoraVideoManager() {
  while (!FVideos.empty()) {
    FVideos.front()->Release(true);
  }
}

// Only the manager a video registered with hears of its destruction, so only that one may
// list it.
void TVOK_TheoraVideoManager::Add(TVOK_TheoraVideo* Video) {
  if (Video == nullptr || Video->Manager() != this) {
    return;
  }
  if (std::find(FVideos.begin(), FVideos.end(), Video) == FVideos.end()) {
    FVideos.push_back(Video);
  }
}

void TVOK_TheoraVideoManager::Remove(TVOK_TheoraVideo* Video) {
  const auto entry = std::find(FVideos.begin(), FVideos.end(), Video);
  if (entry != FVideos.end()) {
    FVideos.erase(entry);
  }
}

// A video shared by several holders is listed once and so advanced once.
void TVOK_TheoraVideoManager::UpdateAll(double Seconds) {
  const std::size_t count = FVideos.size();
  for (std::size_t index = 0; index < count && index < FVideos.size(); ++index) {
    FVideos[index]->Advance(Seconds);
  }
}

TVOK_TheoraVideo* TVOK_TheoraVideoManager::Find(const std::string& Name, bool TakeReference) {
  return FindNormalised(NormaliseVideoName(Name), TakeReference);
}

TVOK_TheoraVideo* TVOK_TheoraVideoManager::FindNormalised(const std::string& FileName, bool TakeReference) {
  for (TVOK_TheoraVideo* video : FVideos) {
    if (SameFileName(video->FileName(), FileName)) {
      if (TakeReference) {
        video->AddRef();
      }
      return video;
    }
  }
  return nullptr;
}

TVOK_TheoraVideo* TVOK_TheoraVideoManager::Load(const std::string& Name) {
  const std::string fileName = NormaliseVideoName(Name);
  if (TVOK_TheoraVideo* shared = FindNormalised(fileName, true)) {
    return shared;
  }
  // Reference-counted: the caller's Release deletes it.
  return new TVOK_TheoraVideo(fileName);
}
