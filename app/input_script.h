#pragma once
// Scripted input for the runner (`quillfray --input FILE`): timed pointer, key and wheel events in JSON lines,
// replayed through the same input path the mouse and keyboard take. The format is described in README.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/input.h"

namespace qf::app {

struct ScriptedInput {
    // Stamped by frame (Time::frameCount() of the frame that sees it) or by game time (the first frame whose game
    // time has reached `time`); `framesAfter` shifts it by whole frames from there.
    bool byTime = false;
    int64_t frame = 0;
    double time = 0;
    int framesAfter = 0;
    InputEvent event;
};

// Parses the text of an input script. A line that is not valid throws JsonError "<name>:<line>: <what>".
std::vector<ScriptedInput> ParseInputScript(std::string_view text, std::string_view name);
// Reads and parses the file; IOError when it cannot be read.
std::vector<ScriptedInput> LoadInputScript(const std::string& path);
// Hands the events to the input's script queue.
void ScheduleInputScript(const std::vector<ScriptedInput>& events);

}  // namespace qf::app
