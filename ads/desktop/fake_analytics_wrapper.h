#pragma once
// A stand-in for the event-analytics SDK's Java wrapper on the desktop. The bridge records every call; with an
// analytics log set, each custom event is also appended to that file as one JSON line
// {"event": id, "args": [...]} (null for no array), flushed per line. Nothing leaves the machine.
#include <string>

constexpr const char* kDataRangersJavaClass = "com.velto.mob.datarangers.SdkWrapper";

void RegisterFakeAnalyticsWrapper();
// "" turns the file off. Throws IOError when the file cannot be opened.
void SetAnalyticsLogFile(const std::string& path);
