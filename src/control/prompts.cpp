#include "control/prompts.h"

namespace olitra {
namespace {

constexpr LayoutItem kOneBlank[] = {skip(1)};

}  // namespace

constexpr RecordLayout EmptyRecord{kOneBlank, 9};
constexpr Question InfoQuestion{{detail::kPromptHeld, 50}, InfoQuestionText, 51};
constexpr Question DoneQuestion{{detail::kPromptHeld, 52}, DoneQuestionText, 53};
constexpr RecordLayout PausePrompt{detail::kPromptHeld, 5};

}  // namespace olitra
