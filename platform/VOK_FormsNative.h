// SPDX-License-Identifier: BSD-3-Clause
#pragma once
// The native side of the class library's components, as the members written once for every
// platform (VOK_Forms.cpp) see it: the root every platform's native derives from, and per
// kind the few calls those members make on it. Each platform implements the kinds it makes
// (platform/qt/, platform/win32/); a component's native implements the interface of its kind.
//
// The interfaces are mixins, inherited virtually, so that a platform can share one
// implementation of a control's calls among all its kinds of control; the members reach
// them from TVOK_Native with a cast across (VOK_NativeOf).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/VOK_Forms.h"
#include "platform/VOK_FormsRules.h"

struct TVOK_Native {
  TVOK_Native() = default;
  virtual ~TVOK_Native() = default;
  TVOK_Native(const TVOK_Native&) = delete;
  TVOK_Native& operator=(const TVOK_Native&) = delete;
};

// Every control: its bounds in its parent's client area (a form's: its outer frame on the
// desktop) and the lines of its tooltip (VOK_HintLines), none for an empty hint.
class TVOK_ControlNative {
public:
  virtual TVOK_Rect Bounds() const = 0;
  virtual void SetBounds(const TVOK_Rect& Bounds) = 0;
  virtual void SetHintLines(const std::vector<std::string>& Lines) = 0;

protected:
  ~TVOK_ControlNative() = default;
};

// A form or a panel: the size of the area its controls go into.
class TVOK_ContainerNative : public virtual TVOK_ControlNative {
public:
  virtual TVOK_Size ClientSize() const = 0;

protected:
  ~TVOK_ContainerNative() = default;
};

// A form's, a label's and a button's text, shown as it stands (no markup, no accelerator).
class TVOK_CaptionNative {
public:
  virtual void SetCaption(const std::string& Caption) = 0;

protected:
  ~TVOK_CaptionNative() = default;
};

// A progress bar shows a range the rules have made (never empty) and a position inside it.
class TVOK_ProgressBarNative : public virtual TVOK_ControlNative {
public:
  virtual TVOK_ProgressRange Range() const = 0;
  virtual void SetRange(const TVOK_ProgressRange& Range) = 0;
  virtual std::int32_t Position() const = 0;
  virtual void SetPosition(std::int32_t Position) = 0;

protected:
  ~TVOK_ProgressBarNative() = default;
};

// An open dialog's file types (VOK_FileFilters) and the folder it opens in.
class TVOK_OpenDialogNative {
public:
  virtual void SetFilters(const std::vector<TVOK_FileFilter>& Filters) = 0;
  virtual void SetInitialDir(const std::string& Folder) = 0;

protected:
  ~TVOK_OpenDialogNative() = default;
};

// The interface Kind of a component's native; a native that lacks it is a fault of the
// platform, reported as std::bad_cast.
template <class TKind>
TKind& VOK_NativeOf(TVOK_Native& Native) {
  return dynamic_cast<TKind&>(Native);
}
