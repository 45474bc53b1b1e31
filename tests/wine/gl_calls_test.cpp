// What the real library hands Windows' OpenGL under Wine is the program's
// own calls and no others. Wine's opengl32 traces each GL call it is given
// (WINEDEBUG=+opengl), with its arguments, before it passes it to this
// machine's Mesa; from start-up to the held frame, with a key at each of
// the frames it is held at, those are the calls the recording library logs
// for the same program given the same keys at the same frames, one for one
// and in order: no flush, clear, viewport or query of the library's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>

#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/program_layout.h"
#include "harness/wine_programs.h"
#include "harness/x_session.h"
#include "plenara_identity.h"

namespace {

// A GL call as text, the name and the arguments Wine's trace shows: integers
// in decimal, floats and doubles as printf's %f, and nothing for an array
// (the trace shows its address).
struct GlCall {
  std::string name;
  std::vector<std::string> arguments;
  bool operator==(const GlCall&) const = default;
};

std::string callText(const GlCall& call) {
  std::string text = call.name + "(";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) text += (i > 0 ? ", " : "") + call.arguments[i];
  return text + ")";
}

// A recorded integer argument (tests/recording/call_text.cpp) as the trace
// shows it: an enumerant in decimal.
std::string asTraced(const std::string& recorded) {
  char text[64];
  if (recorded.rfind("0x", 0) == 0) {
    std::snprintf(text, sizeof text, "%lu", std::stoul(recorded, nullptr, 16));
    return text;
  }
  return recorded;
}

// The GL's functions whose integer-looking arguments the recording writes
// as floats or doubles.
const std::vector<std::string> floatCalls = {"glClearDepth", "glClearColor", "glColor3f",  "glFrustum", "glTranslatef",
                                             "glScalef",     "glRotatef",    "glNormal3f", "glVertex3f"};

// A recorded float or double as printf's %f shows it, as the trace does:
// read back as the float or the double it was (its text tells every value
// apart), not rounded twice.
std::string asFloat(const std::string& recorded, bool isDouble) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", isDouble ? std::stod(recorded) : static_cast<double>(std::stof(recorded)));
  return text;
}

// "glRotatef(40, 1, 0, 0)" as the recording library writes it; the GL's
// calls alone, not the window's (glut...), those compiled into a list too.
std::vector<GlCall> recordedCalls(const std::vector<std::string>& lines) {
  std::vector<GlCall> calls;
  for (std::string line : lines) {
    // The library writes its log as Windows text, and a list's calls indented.
    line.erase(0, line.find_first_not_of(' '));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("gl", 0) != 0 || line.rfind("glut", 0) == 0) continue;
    GlCall call{line.substr(0, line.find('(')), {}};
    const bool floats = std::find(floatCalls.begin(), floatCalls.end(), call.name) != floatCalls.end();
    const bool doubles = call.name == "glClearDepth" || call.name == "glFrustum";
    std::string arguments = line.substr(line.find('(') + 1);
    arguments.pop_back();
    for (std::size_t at = 0; at < arguments.size();) {
      std::size_t end = arguments[at] == '{' ? arguments.find('}', at) + 1 : arguments.find(',', at);
      if (end == std::string::npos) end = arguments.size();
      const std::string argument = arguments.substr(at, end - at);
      if (argument[0] != '{') call.arguments.push_back(floats ? asFloat(argument, doubles) : asTraced(argument));
      at = arguments.find_first_not_of(", ", end);
      if (at == std::string::npos) break;
    }
    calls.push_back(call);
  }
  return calls;
}

// "0024:trace:opengl:glRotatef angle 40.000000, x 1.000000, ..." as Wine
// writes it: each argument's name and value; an address (16 hex digits) is
// an array's. WGL's own calls are the window's.
std::vector<GlCall> tracedCalls(const std::string& trace) {
  std::vector<GlCall> calls;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find(":trace:opengl:gl");
    if (at == std::string::npos) continue;
    std::istringstream words(line.substr(at + 14));
    GlCall call;
    words >> call.name;
    for (std::string name, value; words >> name >> value;) {
      if (value.back() == ',') value.pop_back();
      if (value.size() == 16 && value.find_first_not_of("0123456789ABCDEF") == std::string::npos) continue;
      call.arguments.push_back(value);
    }
    calls.push_back(call);
  }
  return calls;
}

// A display list's name is the one glGenLists gave, which the recording
// library and Mesa number otherwise: lists are named here by the glNewList
// that made them, counted from the first.
void nameListsByTheirMaking(std::vector<GlCall>& calls) {
  std::map<std::string, std::string> made;
  int lists = 0;
  for (GlCall& call : calls) {
    if (call.arguments.empty()) continue;
    std::string& name = call.arguments.front();
    if (call.name == "glNewList") made[name] = "list " + std::to_string(lists++);
    if (call.name == "glNewList" || call.name == "glCallList" || call.name == "glDeleteLists")
      name = made.count(name) != 0 ? made[name] : "unmade " + name;
  }
}

// Frames at which the program is held and given a key, and the frame it
// ends at: the keys of solids 2 to 5, SPACE and RETURN.
struct HeldKey {
  int swap;  // held after this swap, the start's black one the first
  const char* key;
  int code;
};
const HeldKey heldKeys[] = {{4, "2", '2'},      {7, "3", '3'},  {10, "4", '4'},
                            {13, "Return", 13}, {16, "5", '5'}, {19, "space", 32}};
constexpr int lastSwap = 22;

TEST(GlCallsUnderWine, OpenGl32IsGivenTheProgramsCallsAndNoOthers) {
  // The program's calls, on the recording library: a key given at frame F
  // is taken after the F-th frame's swap, the start's swap before them.
  std::string script = "size=640x480 frames=" + std::to_string(lastSwap - 1);
  for (const HeldKey& held : heldKeys)
    script += " key=" + std::to_string(held.swap - 1) + ":" + std::to_string(held.code);
  const std::string recordedFolder = makeWineFolder("recorded");
  const std::string recorded = layOutProgram(recordedFolder, PLENARA_BINARY, WINDOWS_RECORDING_LIBRARY);
  ProcessOptions options;
  options.environment = wineEnvironment({"DISPLAY=", "TINYGL_RECORDING_SCRIPT=" + script,
                                         "TINYGL_RECORDING_LOG=" + windowsPathOf(recordedFolder + "/calls.log")});
  const ProcessResult recording = runProcess(underWine(recorded), options);
  ASSERT_EQ(recording.status, 0) << recording.err;
  std::vector<GlCall> expected = recordedCalls(readLines(recordedFolder + "/calls.log"));
  nameListsByTheirMaking(expected);

  // The real library under Wine, held at the same frames by the import
  // interposer, each key sent while it is held.
  const std::string folder = makeWineFolder("traced");
  const std::string binary = layOutProgram(folder, PLENARA_BINARY, IMPORT_INTERPOSER);
  std::filesystem::create_directories(folder + "/libs/interposed");
  std::filesystem::copy_file(WINDOWS_LIBRARY, folder + "/libs/interposed/tinygl.library");
  std::string swaps;
  for (const HeldKey& held : heldKeys) swaps += std::to_string(held.swap) + ",";
  VirtualDisplay display;
  ASSERT_TRUE(display.running());
  RunningProgram program(underWine(binary), display.name(),
                         wineEnvironment({"WINEDEBUG=-all,+opengl", "STOP_AT_SWAPS=" + swaps + std::to_string(lastSwap),
                                          "STOP_FOLDER=" + windowsPathOf(folder)}));
  XClient client(display);
  const unsigned long window = client.waitForWindow(plenaraTitle, 60.0);
  ASSERT_NE(window, 0u) << program.standardError().substr(0, 2000);
  const auto held = [&](int swap) {
    const std::string file = folder + "/held-" + std::to_string(swap);
    return waitUntil([&] { return std::filesystem::exists(file); }, 120.0) ? file : std::string();
  };
  for (const HeldKey& key : heldKeys) {
    const std::string file = held(key.swap);
    ASSERT_FALSE(file.empty()) << "not held after swap " << key.swap;
    sendKeyWithXdotool(display.name(), window, key.key);
    std::filesystem::remove(file);
  }
  ASSERT_FALSE(held(lastSwap).empty());
  std::vector<GlCall> traced = tracedCalls(program.standardError());
  nameListsByTheirMaking(traced);

  ASSERT_GT(expected.size(), 1000u);
  EXPECT_EQ(traced.size(), expected.size());
  const std::size_t common = std::min(traced.size(), expected.size());
  std::size_t first = 0;
  while (first < common && traced[first] == expected[first]) ++first;
  EXPECT_EQ(first, common) << "call " << first << ": opengl32 was given " << callText(traced[first])
                           << " where the program made " << callText(expected[first]);
}

}  // namespace
