#include "control/prompts.h"

namespace olitra {
namespace {

constexpr LayoutItem kOneBlank[] = {skip(1)};

}  // namespace

constexpr RecordLayout EmptyRecord = layoutOf<kOneBlank>(9);
constexpr Question InfoQuestion{layoutOf<detail::kPromptHeld>(50), InfoQuestionText, 51};
constexpr Question DoneQuestion{layoutOf<detail::kPromptHeld>(52), DoneQuestionText, 53};
constexpr RecordLayout PausePrompt = layoutOf<detail::kPromptHeld>(5);

}  // namespace olitra
