/*
 * Builds display objects from a platform display-device record. The constructor takes the device's
 * description as the name and lists every display mode the platform reports for the device into an
 * array of CDisplaySetting snapshots. It then asks for the current mode separately. Each
 * CDisplaySetting copies a mode's size, position, frequency, depth and pixel density when it is
 * made, so later calls never go back to the platform.
 */
#include "framework/win32/DisplayInformation.h"

#include "framework/core/Array.h"

namespace vexa::win32 {

namespace {

// A text field of a platform record, which need not end within the field.
template <size_t size>
String fieldText(const WCHAR (&field)[size]) {
    // Stops at the first NUL or at the end of the field, whichever comes first; a 32-character
    // field with no NUL yields all 32 characters.
    size_t length = 0;
    while (length < size && field[length]) ++length;
    return String::fromWCharText(field, static_cast<int32_t>(length));
}

DEVMODEW emptyMode() {
    DEVMODEW mode{};
    // Every record passed to EnumDisplaySettingsW starts from this, with dmSize set as the
    // platform requires.
    mode.dmSize = sizeof(DEVMODEW);
    return mode;
}

}  // namespace

CDisplaySetting::CDisplaySetting(const DEVMODEW& mode)
    : width(static_cast<int32_t>(mode.dmPelsWidth)),
      height(static_cast<int32_t>(mode.dmPelsHeight)),
      x(mode.dmPosition.x),
      y(mode.dmPosition.y),
      frequency(static_cast<int32_t>(mode.dmDisplayFrequency)),
      bitsPerPixel(static_cast<int32_t>(mode.dmBitsPerPel)),
      logPixels(mode.dmLogPixels) {}

void CDisplaySetting::getSize(int32_t& outWidth, int32_t& outHeight) {
    outWidth = width;
    outHeight = height;
}

void CDisplaySetting::getPosition(int32_t& outX, int32_t& outY) {
    outX = x;
    outY = y;
}

CDisplayInformation::CDisplayInformation(const DISPLAY_DEVICEW& device) {
    name = fieldText(device.DeviceString)->trim(' ');

    // The device name goes to the platform with its end guaranteed.
    const String deviceName = toWCharStringTerminated(fieldText(device.DeviceName));
    const auto* deviceText = static_cast<const WCHAR*>(deviceName->getData());

    P<CArray> modes;
    createObject(modes, 10);
    DEVMODEW mode = emptyMode();
    // Modes are numbered from 0 up, and the first number the platform refuses ends the list: a
    // device with three modes gives 0, 1 and 2 and stops at 3.
    for (DWORD number = 0; EnumDisplaySettingsW(deviceText, number, &mode) == TRUE; ++number)
        modes->add(makeObject<CDisplaySetting>(mode).get());
    settings = modes;

    // The current mode always exists; all zeros when the platform cannot tell it.
    DEVMODEW current = emptyMode();
    // A failed query may leave the record partly written, so it is set back to zeros.
    if (EnumDisplaySettingsW(deviceText, ENUM_CURRENT_SETTINGS, &current) != TRUE) current = emptyMode();
    currentSetting = makeObject<CDisplaySetting>(current);
}

void CDisplayInformation::getCurrentRect(CRect& out) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    currentSetting->getPosition(x, y);
    currentSetting->getSize(width, height);
    out = CRect(x, y, width, height);
}

P<IDisplayInformation> createDisplayInformation(const DISPLAY_DEVICEW& device) {
    return makeObject<CDisplayInformation>(device);
}

}  // namespace vexa::win32
