#pragma once
// The script fuzzer's steps on compositions: sequences and elements built,
// nested, linked by both of their relations, rewound and played, and
// callbacks that take them apart while the engine walks a list of its own.
// One opcode family of ScriptSteps (the lifetime opcode bytes from 0xC0:
// 0xC7, 0xCF, 0xD7, 0xDF); the next byte chooses, by its value % 8:
//   0 build  shape flags duration speed start kept frames
//        a sequence of elements over a fuzz texture, maybe a sequence nested
//        in it, parent elements set directly or by name, its clock set,
//        attached somewhere (the level, the play field, a screen, another
//        composition...) and played; then frames
//   1 act  what a b kept          AddElement, RemoveElement (or both at
//        once), SetFocusTo, ReleaseFocus, Destroy, on the compositions made
//        here or on the newest kept value: what the callbacks' bodies do
//   2 link  how a b flags kept    SetParentElement, RegisterParentInfo,
//        AttachTo, Detach, AttachElement; a sequence attached below an
//        element whose parent element is that sequence
//   3 chain  length flags root kept   links taking turns between the two
//        relations (up to 120,000, ending at the first the engine refuses),
//        maybe closed into a cycle, then destroyed
//   4 time  what pick a b frames  Rewind(true, false or a time), PlayFrom,
//        Play, Pause, Resume, SetDuration, SetSpeed, SetCyclic,
//        SetDestroysOnEnd, PlayWithDelay on a sequence; then frames
//   5 callback  target name body  an acting callback: a method of a
//        screen's script class (focus gained or lost, before destroy, destroy,
//        an object or a button entered or left), a global the engine calls
//        (the buttons' Enter and Leave handlers, ScreenButtonMouseEnter and
//        ScreenButtonMouseLeave) or a sequence's end action. It keeps its
//        arguments as a keeping callback of LifeSteps does, and its body runs
//        as steps
//   6 screen walk  what flags pick frames   a screen whose first child is a
//        button under the mouse and whose next are compositions, shown,
//        hidden or destroyed, so that it walks its children while the
//        button's handlers run
//   7 field walk  what flags pick frames end frames   a game object under
//        the mouse inside a held sequence on the play field, or the focus
//        given to a screen and then to a composition; frames; then what the
//        scene made destroyed, and frames again (whose sweep deletes it)
// The compositions, screens and scenes these steps make are kept in the Lua
// library (CompositionSteps.lua); what they return is kept as LifeSteps
// keeps what its steps return.
#include <cstdint>

#include "tests/fuzz/script_api/ScriptLibrary.h"

namespace script_fuzz {

class LifeSteps;
class ScriptSteps;
class StepReader;

class CompositionSteps {
 public:
  CompositionSteps(ScriptSteps& steps, LifeSteps& life);
  ~CompositionSteps();

  void Step(StepReader& in);

  CompositionSteps(const CompositionSteps&) = delete;
  CompositionSteps& operator=(const CompositionSteps&) = delete;

 private:
  // The library's function `function` called with the next `bytes` bytes of
  // the input as integers, and a kept value after them when asked.
  void Call(const char* function, StepReader& in, int bytes, bool kept);
  void InstallCallback(StepReader& in);
  void FieldWalk(StepReader& in);

  // A few frames, the mouse left where it is; the next byte tells how many
  // and how long.
  void Frames(StepReader& in);

  ScriptSteps& mSteps;
  LifeSteps& mLife;
  ScriptLibrary mLibrary;
};

}  // namespace script_fuzz
