// What the platform tells about the machine: the running processes, the
// monitors, the processor, the display devices and the network adapters.
// Every record is filled completely when it is made and never changes
// afterwards; a new question gives new records.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/MacAddress.h"
#include "framework/core/Rect.h"
#include "framework/core/String.h"

namespace vexa {

class IArray;

// A list of counted elements in insertion order. Elements are compared by
// identity (the same interface pointer), never by value.
template <class T>
class IList : public virtual IBase {
public:
    // A position in one list; any change of the list invalidates it.
    class IIterator : public virtual IBase {
    public:
        // False for a null iterator and for one of another kind.
        virtual bool equals(IIterator* other) = 0;
        virtual void next() = 0;
        virtual P<T> get() = 0;
    };

    // The standard-iterator face of an IIterator, for range-based loops; the
    // constant and the changing form are two types of one shape. Copies share
    // the position: advancing one advances all of them.
    template <bool constant>
    class basic_iterator {
    public:
        explicit basic_iterator(P<IIterator> position) : position(std::move(position)) {}
        virtual ~basic_iterator() = default;
        virtual bool operator!=(const basic_iterator& other) const { return !position->equals(other.position.get()); }
        virtual basic_iterator& operator++() {
            position->next();
            return *this;
        }
        virtual P<T> operator*() const { return position->get(); }

    private:
        P<IIterator> position;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    // True when the first element is to come before the second.
    using Compare = std::function<bool(T* first, T* second)>;

    virtual void add(T* element) = 0;
    // Indexes outside 0 to count - 1 raise std::out_of_range, as get does.
    virtual void set(int32_t index, T* element) = 0;
    virtual void removeAt(int32_t index) = 0;
    // Removes the first occurrence; false when there is none.
    virtual bool remove(T* element) = 0;
    // Raises std::out_of_range "invalid vector<T> subscript" outside 0 to count - 1.
    virtual P<T> get(int32_t index) = 0;
    // -1 when absent.
    virtual int32_t indexOf(T* element) = 0;
    virtual bool contains(T* element) = 0;
    virtual bool isEmpty() = 0;
    virtual int32_t getCount() = 0;
    virtual void clear() = 0;
    // Not stable: elements that compare equal may change places. An empty
    // function raises std::bad_function_call at the first comparison.
    virtual void sort(const Compare& compare) = 0;
    virtual const_iterator begin() const = 0;
    virtual iterator begin() = 0;
    virtual const_iterator end() const = 0;
    virtual iterator end() = 0;
    virtual const_iterator constBegin() const = 0;
    virtual const_iterator constEnd() const = 0;
};

// One running process as the process snapshot saw it.
class IProcessInformation : public virtual IBase {
public:
    virtual uint32_t getProcessId() = 0;
    virtual uint32_t getParentProcessId() = 0;
    // The executable's file name without its folder.
    virtual String getExecutableName() = 0;
};

// A process with the processes it started.
class IProcessInformationNode : public virtual IProcessInformation {
public:
    // A new list of the same child nodes; changing it does not change the node.
    virtual P<IList<IProcessInformationNode>> getChildren() = 0;
};

// The monitors and the running processes. Monitor indexes run from 0 to
// getMonitorCount() - 1 in the platform's order; coordinates are those of the
// whole desktop, in the pixels windows are placed in. Meant for the GUI
// thread.
class ISystemInformation : public virtual IBase {
public:
    virtual int32_t getMonitorCount() = 0;
    // The monitor that holds the point (0, 0), else the first one.
    virtual int32_t getPrimaryMonitorIndex() = 0;
    // The first monitor that holds the point; when none does, the primary
    // monitor with the fall-back flag and -1 without it.
    virtual int32_t getMonitorAt(int32_t x, int32_t y, bool fallBackToPrimary) = 0;
    virtual void getMonitorRect(int32_t index, int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    // The work area of the primary monitor (without the desktop's panels).
    virtual void getDesktopWorkArea(int32_t& x, int32_t& y, int32_t& width, int32_t& height) = 0;
    virtual int32_t getMonitorBitsPerPixel(int32_t index) = 0;
    virtual int32_t getMonitorDpi(int32_t index) = 0;
    virtual int32_t getPrimaryMonitorDpi() = 0;
    // The processes without a parent among the running ones, each with its
    // descendants; roots and children in ascending process id.
    virtual P<IList<IProcessInformationNode>> getProcessTree() = 0;
    // Every running process (IProcessInformation), in the snapshot's order.
    virtual P<IArray> getProcessList() = 0;
    // The entries of getProcessList that are roots of getProcessTree, in list order.
    virtual P<IArray> getRootProcesses() = 0;
    // Whether the monitor at the point (or the primary one) shows the minimum
    // size at its scaling; with the flag the user is told the result in a
    // message box over the parent window (a platform window handle or null).
    // A negative minimum names the other dimension alone in the message.
    virtual bool checkMinimumResolution(int32_t x, int32_t y, int32_t minimumWidth, int32_t minimumHeight,
                                        const String& applicationName, bool showMessage, void* parentWindow) = 0;
    // The same for the first monitor.
    virtual bool checkMinimumResolution2(int32_t minimumWidth, int32_t minimumHeight, const String& applicationName,
                                         bool showMessage, void* parentWindow) = 0;
};

template <>
struct Creator<ISystemInformation> {
    using Type = ISystemInformation;
    static P<ISystemInformation>& create(P<ISystemInformation>& out);
};

// Architecture codes of IProcessorInformation::getArchitecture.
enum EProcessorArchitecture : uint32_t {
    processorArchitectureX86 = 0,
    processorArchitectureX64 = 1,
    processorArchitectureARM = 2,
};

// The processor the program runs on, from its own identification. Numbers
// the processor does not report are 0, texts empty.
class IProcessorInformation : public virtual IBase {
public:
    virtual String getVendor() = 0;
    virtual String getBrand() = 0;
    virtual uint32_t getStepping() = 0;
    virtual uint32_t getModel() = 0;
    virtual uint32_t getFamily() = 0;
    virtual uint32_t getArchitecture() = 0;
    virtual uint32_t getProcessorType() = 0;
    virtual uint32_t getExtendedModel() = 0;
    virtual uint32_t getExtendedFamily() = 0;
    virtual uint32_t getBrandIndex() = 0;
    // In bytes.
    virtual uint32_t getL2CacheLineSize() = 0;
    // The processor's own 4-bit code.
    virtual uint32_t getL2CacheAssociativity() = 0;
    // In kilobytes.
    virtual uint32_t getL2CacheSize() = 0;
    // The processors the system runs, not those one package reports.
    virtual uint32_t getNumberOfProcessors() = 0;
    virtual uint32_t getCoresPerPackage() = 0;
};

// One display mode.
class IDisplaySetting : public virtual IBase {
public:
    virtual void getSize(int32_t& width, int32_t& height) = 0;
    virtual void getPosition(int32_t& x, int32_t& y) = 0;
    // In hertz.
    virtual int32_t getFrequency() = 0;
    virtual int32_t getBitsPerPixel() = 0;
    virtual int32_t getLogPixels() = 0;
};

// One display device with its modes and the mode in use.
class IDisplayInformation : public virtual IBase {
public:
    virtual String getName() = 0;
    // Position and size of the mode in use.
    virtual void getCurrentRect(CRect& out) = 0;
    // Never null: all zeros when the mode in use could not be read.
    virtual P<IDisplaySetting> getCurrentSetting() = 0;
    // IDisplaySetting, in the platform's order.
    virtual P<IArray> getSettings() = 0;
};

// One network adapter.
class INetworkAdapterInformation : public virtual IBase {
public:
    virtual String getDescription() = 0;
    virtual String getFriendlyName() = 0;
    virtual String getDnsSuffix() = 0;
    // 00-00-00-00-00-00 when the adapter has no hardware address.
    virtual P<CMacAddress> getMacAddress() = 0;
    virtual bool isDhcpEnabled() = 0;
};

}  // namespace vexa
