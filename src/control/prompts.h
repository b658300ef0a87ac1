// The dialogue's fixed texts: the information and "DONE ?" questions, the ten records of the
// data entry and the pause prompt. Each text is written as the value of one A field; a
// prompt that awaits an answer ends its layout with \, so the cursor waits right behind
// it. The leading blank of every text is the record's first character, which the console
// consumes.
#pragma once

#include <array>
#include <string_view>

#include "model/lubricant_input.h"
#include "output/layout.h"

namespace olitra {

// The empty record (1X) between the title box and the information question: it takes row
// 23, so the question stands on row 24 below one empty row.
extern const RecordLayout EmptyRecord;

// A yes/no question: written with layout A, \ and its text as the value, then answered by
// a read of one character (A1), which has a statement number of its own.
struct Question {
    RecordLayout layout;
    std::string_view text;
    int readStatement;
};

inline constexpr std::string_view InfoQuestionText =
    " Would you like more information on  KMDS  ? (Y .or. N) ---> ";
inline constexpr std::string_view DoneQuestionText = " -----  DONE ? ----- (Y .or. N) ---> ";

extern const Question InfoQuestion;
extern const Question DoneQuestion;

// The pause prompt, written at (23, 0) with A, \ while the program waits for a key.
extern const RecordLayout PausePrompt;
inline constexpr std::string_view PausePromptText = " **>  Press Any key to Continue !";

// What the data entry reads after a prompt: nothing, the name (A38) or one number in free
// form into a field of LubricantInput.
enum class EntryAnswer { None, Name, Number };

struct EntryPrompt {
    RecordLayout layout;
    std::string_view text;
    EntryAnswer answer;
    float LubricantInput::*field;  // the target of a Number answer, else nullptr
    int readStatement;             // the statement number of the read, 0 without one
};

namespace detail {
// A: the text, and the record ends.
inline constexpr LayoutItem kPromptLine[] = {fieldA()};
// A, \: the cursor waits behind the text.
inline constexpr LayoutItem kPromptHeld[] = {fieldA(), holdCursor()};
// /, A, \: one empty line first.
inline constexpr LayoutItem kPromptSpacedHeld[] = {endRecord(), fieldA(), holdCursor()};
}  // namespace detail

// The ten records of the data entry, in the order they are written. Every prompt of rows 3
// to 10 is 47 characters, so the arrows end in one column and the answers start in column 46.
inline constexpr std::array<EntryPrompt, 10> EntryPrompts = {{
    {layoutOf<detail::kPromptLine>(54),
     " Please Enter the following Lubricant Data:", EntryAnswer::None, nullptr, 0},
    {layoutOf<detail::kPromptLine>(55), " ------------------------------------------",
     EntryAnswer::None, nullptr, 0},
    {layoutOf<detail::kPromptHeld>(56), " Lubricant Brand Name and Number ------------> ",
     EntryAnswer::Name, nullptr, 57},
    {layoutOf<detail::kPromptSpacedHeld>(58), " API Gravity @ 60 Deg. F. (API60), Deg. API -> ",
     EntryAnswer::Number, &LubricantInput::apiGravity, 59},
    {layoutOf<detail::kPromptHeld>(60), " First viscosity point  (Vis-1), Centistoke -> ",
     EntryAnswer::Number, &LubricantInput::visc1, 61},
    {layoutOf<detail::kPromptHeld>(62), "       Temperature  of  (Vis-1), Deg. F. ----> ",
     EntryAnswer::Number, &LubricantInput::temp1, 63},
    {layoutOf<detail::kPromptHeld>(64), " Second viscosity point (Vis-2), Centistoke -> ",
     EntryAnswer::Number, &LubricantInput::visc2, 65},
    {layoutOf<detail::kPromptHeld>(66), "       Temperature  of  (Vis-2), Deg. F. ----> ",
     EntryAnswer::Number, &LubricantInput::temp2, 67},
    {layoutOf<detail::kPromptSpacedHeld>(68), " Initial Temperature for output, Deg. F. ----> ",
     EntryAnswer::Number, &LubricantInput::startTemp, 69},
    {layoutOf<detail::kPromptHeld>(70), "       Incremental Temperature (DELTA T) ----> ",
     EntryAnswer::Number, &LubricantInput::tempStep, 71},
}};

}  // namespace olitra
