// SPDX-License-Identifier: BSD-3-Clause
// The image on Win32: the picture decoded by the Windows Imaging Component from a
// resource, painted at its size scaled to the window's DPI.
#include "platform/win32/VOK_Image-win.h"

#include <wincodec.h>

#include <algorithm>
#include <string>
#include <utility>

#include "platform/win32/VOK_Controls-win.h"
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
  TComPtr(const TComPtr&) = delete;
  TComPtr& operator=(const TComPtr&) = delete;
  TInterface** Out() { return &FPointer; }
  TInterface* operator->() const { return FPointer; }
  TInterface* Get() const { return FPointer; }

private:
  TInterface* FPointer = nullptr;
};

// Decodes a picture file held in memory into premultiplied BGRA, top row first.
bool DecodePicture(const BYTE* Data, DWORD Size, std::vector<std::uint32_t>& Pixels, UINT& Width, UINT& Height) {
  TComPtr<IWICImagingFactory> factory;
  TComPtr<IWICStream> stream;
  TComPtr<IWICBitmapDecoder> decoder;
  TComPtr<IWICBitmapFrameDecode> frame;
  TComPtr<IWICFormatConverter> converter;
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
    const std::uint32_t inverse = 255 - (pixel >> 24);
    const std::uint32_t b = (pixel & 0xFF) + (backB * inverse + 127) / 255;
    const std::uint32_t g = ((pixel >> 8) & 0xFF) + (backG * inverse + 127) / 255;
    const std::uint32_t r = ((pixel >> 16) & 0xFF) + (backR * inverse + 127) / 255;
    return std::min<std::uint32_t>(b, 255) | std::min<std::uint32_t>(g, 255) << 8 |
           std::min<std::uint32_t>(r, 255) << 16;
  });
  return composed;
}

}  // namespace

namespace VOK_Win32 {

void TWin32ImageNative::FitContent() {
  if (Picture.empty()) {
    return;
  }
  LayoutBounds.Width = PictureWidth;
  LayoutBounds.Height = PictureHeight;
  ApplyBounds(*this);
}

bool TWin32ImageNative::KindMessage(UINT Message, WPARAM /*WParam*/, LPARAM LParam, LRESULT& Result) {
  Result = 0;
  if (Message == WM_PAINT) {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Handle, &paint);
    Paint(dc);
    EndPaint(Handle, &paint);
    return true;
  }
  return FClicks.ClickMessage(*this, Message, LParam);
}

void TWin32ImageNative::Paint(HDC DC) const {
  if (Picture.empty()) {
    return;
  }
  const std::vector<std::uint32_t> composed = Composed(Picture, ColorRef(EffectiveColor(*this)));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = PictureWidth;
  info.bmiHeader.biHeight = -PictureHeight;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const int width = ToDevice(*this, PictureWidth);
  if (width != PictureWidth) {
    SetStretchBltMode(DC, HALFTONE);  // scaled for the screen: smoothed, not pixel-doubled
    SetBrushOrgEx(DC, 0, 0, nullptr);
  }
  StretchDIBits(DC, 0, 0, width, ToDevice(*this, PictureHeight), 0, 0, PictureWidth, PictureHeight,
                composed.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace VOK_Win32

using VOK_Win32::TWin32ImageNative;

TVOK_Image::TVOK_Image(TVOK_Container& Parent)
    : TVOK_Control(VOK_Win32::MakeChild<TWin32ImageNative>(Parent, VOK_Win32::kImageClass, 0)) {}

bool TVOK_Image::LoadPicture(const std::string& Name) {
  auto& native = static_cast<TWin32ImageNative&>(VOK_Win32::NativeOf(*this));
  HRSRC resource = FindResourceA(nullptr, Name.c_str(), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = resource != nullptr ? LoadResource(nullptr, resource) : nullptr;
  const auto* data = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  std::vector<std::uint32_t> pixels;
  UINT width = 0, height = 0;
  if (data == nullptr || !DecodePicture(data, SizeofResource(nullptr, resource), pixels, width, height)) {
    return false;
  }
  native.Picture = std::move(pixels);
  native.PictureWidth = static_cast<int>(width);
  native.PictureHeight = static_cast<int>(height);
  native.FitContent();
  InvalidateRect(native.Handle, nullptr, FALSE);
  return true;
}
