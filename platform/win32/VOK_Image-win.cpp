// SPDX-License-Identifier: BSD-3-Clause
// The image on Win32: the picture decoded by the Windows Imaging Component from a
// resource, painted at its size scaled to the window's DPI.
#include "platform/win32/VOK_Image-win.h"

#include <wincodec.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/win32/VOK_WindowProc-win.h"

namespace {

// Releases a COM interface when it goes.
template <typename TInterface>
class TComPtr {
public:
  TComPtr() = default;
  ~TComPtr() {
    if (FPointer != nullptr) {
      FPointer->Release();
    }
  }
  // A copy would hold the same pointer without a reference of its own, and both destructors would
  // then release it.
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  // For a COM call that stores a new reference here. What is already held is not released first,
  // so each pointer is filled once, while still null.
  TInterface** Out() { return &FPointer; }
  TInterface* operator->() const { return FPointer; }
  TInterface* Get() const { return FPointer; }

private:
  TInterface* FPointer = nullptr;
};

// Decodes a picture file held in memory into premultiplied BGRA, top row first.
bool DecodePicture(const BYTE* Data, DWORD Size, std::vector<std::uint32_t>& Pixels, UINT& Width, UINT& Height) {
  // Destroyed in reverse order, the converter first and the factory last. The stream reads Data in
  // place rather than copying it, so Data has to stay valid until CopyPixels has run.
  TComPtr<IWICImagingFactory> factory;
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  TComPtr<IWICFormatConverter> converter;
  // The order matters: each call uses an interface that an earlier one filled, and || stops at the
  // first failure, so no null pointer is followed. COM must already be initialised on this thread,
  // or the first call fails. The limit of 16384 a side keeps the byte count at 16384 * 16384 * 4 =
  // 2^30 at most, which fits the UINT passed to CopyPixels.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(factory.Out()))) ||
      FAILED(factory->CreateStream(stream.Out())) ||
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(Data), Size)) ||
      FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand,
                                              decoder.Out())) ||
      FAILED(decoder->GetFrame(0, frame.Out())) || FAILED(factory->CreateFormatConverter(converter.Out())) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                   0.0, WICBitmapPaletteTypeCustom)) ||
      FAILED(converter->GetSize(&Width, &Height)) || Width == 0 || Height == 0 || Width > 16384 ||
      Height > 16384) {
    return false;
  }
  Pixels.assign(static_cast<std::size_t>(Width) * Height, 0);
  return SUCCEEDED(converter->CopyPixels(nullptr, Width * 4, static_cast<UINT>(Pixels.size() * 4),
                                         reinterpret_cast<BYTE*>(Pixels.data())));
}

// The picture's premultiplied pixels over the colour behind it.
std::vector<std::uint32_t> Composed(const std::vector<std::uint32_t>& Picture, COLORREF Back) {
  const std::uint32_t backR = GetRValue(Back), backG = GetGValue(Back), backB = GetBValue(Back);
  std::vector<std::uint32_t> composed(Picture.size());
  std::transform(Picture.begin(), Picture.end(), composed.begin(), [&](std::uint32_t pixel) {
    // Premultiplied colour already carries its alpha, so only the background is weighted, by what
    // the alpha leaves; + 127 rounds to nearest. Half-transparent red 0x80800000 over white:
    // inverse is 127, red is 128 + 127 = 255, green and blue are 0 + 127.
    const std::uint32_t inverse = 255 - (pixel >> 24);
    const std::uint32_t b = (pixel & 0xFF) + (backB * inverse + 127) / 255;
    const std::uint32_t g = ((pixel >> 8) & 0xFF) + (backG * inverse + 127) / 255;
    const std::uint32_t r = ((pixel >> 16) & 0xFF) + (backR * inverse + 127) / 255;
    // Clamped because a colour byte larger than its alpha could pass 255 and carry into the next
    // channel. Blue goes lowest, as a 32-bit BI_RGB bitmap expects, whereas a COLORREF has red
    // there.
    return std::min<std::uint32_t>(b, 255) | std::min<std::uint32_t>(g, 255) << 8 |
           std::min<std::uint32_t>(r, 255) << 16;
  });
  return composed;
}

}  // namespace

namespace VOK_Win32 {

// One picture pixel counts as one layout unit, whatever the DPI. Without a picture the bounds stay
// as they were set.
void TWin32ImageNative::FitContent() {
  if (FPicture.empty()) {
    return;
  }
  LayoutBounds.Width = FPictureWidth;
  LayoutBounds.Height = FPictureHeight;
  ApplyBounds(*this);
}

bool TWin32ImageNative::KindMessage(UINT Message, WPARAM /*WParam*/, LPARAM LParam, LRESULT& Result) {
  Result = 0;
  if (Message == WM_PAINT) {
    PAINTSTRUCT paint{};
    // BeginPaint and EndPaint run even when there is no picture: they validate the window, without
    // which WM_PAINT would keep coming.
    HDC dc = BeginPaint(Handle, &paint);
    Paint(dc);
    EndPaint(Handle, &paint);
    return true;
  }
  return FClicks.ClickMessage(*this, Message, LParam);
}

void TWin32ImageNative::Paint(HDC DC) const {
  if (FPicture.empty()) {
    return;
  }
  // Composed afresh at each paint from the untouched picture, so a changed background colour shows
  // without decoding again.
  const std::vector<std::uint32_t> composed = Composed(FPicture, ColorRef(EffectiveColor(*this)));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = FPictureWidth;
  info.bmiHeader.biHeight = -FPictureHeight;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int width = ToDevice(*this, FPictureWidth);
  if (width != FPictureWidth) {
    SetStretchBltMode(DC, HALFTONE);  // scaled for the screen: smoothed, not pixel-doubled
    // HALFTONE stretching needs the brush origin set again after the mode is chosen.
    SetBrushOrgEx(DC, 0, 0, nullptr);
  }
  StretchDIBits(DC, 0, 0, width, ToDevice(*this, FPictureHeight), 0, 0, FPictureWidth, FPictureHeight,
                composed.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

// Returns false when the resource is missing or cannot be decoded, and the picture shown before
// then stays. The null module means the resource is sought in the program's executable.
bool TWin32ImageNative::LoadPicture(const std::string& Name) {
  HRSRC resource = FindResourceA(nullptr, Name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = resource != nullptr ? LoadResource(nullptr, resource) : nullptr;
  const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  // Decoded into locals, so that a failure part-way leaves the members alone and pixels and size
  // change together.
  std::vector<std::uint32_t> pixels;
  UINT width = 0, height = 0;
  if (data == nullptr || !DecodePicture(data, SizeofResource(nullptr, resource), pixels, width, height)) {
    return false;
  }
  FPicture = std::move(pixels);
  FPictureWidth = static_cast<int>(width);
  FPictureHeight = static_cast<int>(height);
  FitContent();
  // Asked for explicitly, since a new picture of the same size would not cause a repaint by
  // itself.
  InvalidateRect(Handle, nullptr, FALSE);
  return true;
}

}  // namespace VOK_Win32

std::unique_ptr<TVOK_ImageNative> VOK_MakeImageNative(TVOK_Container& Parent) {
  auto native = std::make_unique<VOK_Win32::TWin32ImageNative>();
  VOK_Win32::CreateChildWindow(*native, Parent, VOK_Win32::kImageClass, 0);
  return native;
}
