// log.cpp -- the fake's log of every call and its failures on demand, for
// its own calls and, through the shared queue's watch, for those the shared
// code defines. Calls no other file of the fake.

#include <sstream>

#include "platform/fake/port.h"

PortState port;

PortState::PortState() {
    QueueWatchCalls([](const char* call, std::initializer_list<CallArgument> arguments) {
        return Call(call, arguments);
    });
}

void FakeReset() {
    port = PortState();
    records = WindowRecords{};
    QueueReset();
}

namespace {

// A handle by its name in the log.
std::string Name(const void* handle) {
    const struct {
        const void* handle;
        const char* name;
    } names[] = {
        {&records.module, "module"},    {FakeWindow(), "window"},
        {FakeDevice(), "device"},       {FakeContext(), "context"},
        {&records.icons[0], "appicon"}, {&records.icons[1], "logoicon"},
        {&records.arrow, "arrow"},      {PortProgramIcon(), "programicon"},
        {FakeMonitor(), "monitor"},
    };
    if (!handle) {
        return "null";
    }
    for (const auto& named : names) {
        if (handle == named.handle) {
            return named.name;
        }
    }
    std::ostringstream out;
    out << handle;
    return out.str();
}

// Numbers and flags in decimal, handles by name, a window procedure as
// "proc", texts as passed and a resource number (MAKEINTRESOURCEA) as its
// number.
void Put(std::ostringstream& out, const CallArgument& argument) {
    switch (argument.kind) {
    case CallArgument::kNumber:
        out << ' ' << argument.number;
        return;
    case CallArgument::kHandle:
        out << ' ' << Name(argument.handle);
        return;
    case CallArgument::kProcedure:
        out << ' ' << (argument.number ? "proc" : "null");
        return;
    case CallArgument::kText:
        if (argument.text && IS_INTRESOURCE(argument.text)) {
            out << ' ' << (ULONG_PTR)argument.text;
        } else {
            out << ' ' << (argument.text ? argument.text : "null");
        }
        return;
    }
}

template <typename List> bool Log(const char* operation, const List& arguments) {
    bool fails = port.failing.count(operation) != 0;
    if (!port.recording) {
        return fails;
    }
    std::ostringstream out;
    out << operation;
    for (const CallArgument& argument : arguments) {
        Put(out, argument);
    }
    port.calls.push_back(out.str());
    return fails;
}

} // namespace

bool Call(const char* operation, std::initializer_list<CallArgument> arguments) {
    return Log(operation, arguments);
}

bool Call(const char* operation, const std::vector<CallArgument>& arguments) {
    return Log(operation, arguments);
}

std::vector<CallArgument> RequestArguments(HDC device, const PIXELFORMATDESCRIPTOR* request) {
    std::vector<CallArgument> arguments = {device};
    if (!request) {
        arguments.push_back(static_cast<const char*>(nullptr));
        return arguments;
    }
    const PIXELFORMATDESCRIPTOR& r = *request;
    const long long fields[] = {
        r.nSize,           r.nVersion,       r.dwFlags,         r.iPixelType,  r.cColorBits,
        r.cRedBits,        r.cRedShift,      r.cGreenBits,      r.cGreenShift, r.cBlueBits,
        r.cBlueShift,      r.cAlphaBits,     r.cAlphaShift,     r.cAccumBits,  r.cAccumRedBits,
        r.cAccumGreenBits, r.cAccumBlueBits, r.cAccumAlphaBits, r.cDepthBits,  r.cStencilBits,
        r.cAuxBuffers,     r.iLayerType,     r.bReserved,       r.dwLayerMask, r.dwVisibleMask,
        r.dwDamageMask};
    for (long long field : fields) {
        arguments.push_back(field);
    }
    return arguments;
}

const std::vector<std::string>& FakeCalls() {
    return port.calls;
}
void FakeSetRecording(bool on) {
    port.recording = on;
}
void FakeRecord(const std::string& entry) {
    port.calls.push_back(entry);
}
void FakeFail(const std::string& operation) {
    port.failing.insert(operation);
}
