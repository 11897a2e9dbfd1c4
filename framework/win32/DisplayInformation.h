// A display device with its display modes, read once when the object is made.
#pragma once

#include "framework/core/SystemInformation.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

class CDisplaySetting : public CObject, public virtual IDisplaySetting {
public:
    // Takes the fields whether or not the record flags them as filled.
    explicit CDisplaySetting(const DEVMODEW& mode);

    void getSize(int32_t& outWidth, int32_t& outHeight) override;
    void getPosition(int32_t& outX, int32_t& outY) override;
    int32_t getFrequency() override { return frequency; }
    int32_t getBitsPerPixel() override { return bitsPerPixel; }
    int32_t getLogPixels() override { return logPixels; }

private:
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
    int32_t frequency;
    int32_t bitsPerPixel;
    int32_t logPixels;
};

class CDisplayInformation : public CObject, public virtual IDisplayInformation {
public:
    explicit CDisplayInformation(const DISPLAY_DEVICEW& device);

    String getName() override { return name; }
    void getCurrentRect(CRect& out) override;
    P<IDisplaySetting> getCurrentSetting() override { return currentSetting; }
    P<IArray> getSettings() override { return settings; }

private:
    String name;
    P<IDisplaySetting> currentSetting;
    P<IArray> settings;
};

P<IDisplayInformation> createDisplayInformation(const DISPLAY_DEVICEW& device);

}  // namespace vexa::win32
