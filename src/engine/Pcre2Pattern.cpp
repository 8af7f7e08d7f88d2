// PCRE2 on byte strings, with its just-in-time compiler where the processor
// has one. The JIT stack and the match data belong to each thread, so one
// compiled pattern serves every thread of a search.
#include "engine/Pcre2Pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace trawlix {
namespace {

// A deep pattern needs more than PCRE2's 32 KB default stack; this much
// covers what a user types, and the match limit ends the runaways.
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 1024 * 1024;

struct Pcre2ThreadState {
  pcre2_jit_stack* stack = nullptr;
  pcre2_match_data* matchData = nullptr;
  ~Pcre2ThreadState() {
    if (stack != nullptr) pcre2_jit_stack_free(stack);
    if (matchData != nullptr) pcre2_match_data_free(matchData);
  }
};

Pcre2ThreadState& ThisThreadsPcre2State() {
  thread_local Pcre2ThreadState state;
  if (state.matchData == nullptr) {
    // One pair is enough: only the whole match's end is read.
    state.matchData = pcre2_match_data_create(1, nullptr);
  }
  return state;
}

pcre2_jit_stack* ThisThreadsJitStack(void*) {
  Pcre2ThreadState& state = ThisThreadsPcre2State();
  if (state.stack == nullptr)
    state.stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
  return state.stack;  // null falls back to the default stack
}

std::string ErrorMessage(int code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "unknown error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

}  // namespace

std::string RegexError::Text() const {
  return Message + " at offset " + std::to_string(Offset);
}

std::unique_ptr<Pcre2Pattern> Pcre2Pattern::Compile(std::string_view pattern, bool ignoreCase,
                                                    RegexError* error) {
  // Byte semantics, as the streaming matcher has: a file that is not valid
  // UTF-8 must neither fail the match nor be read differently.
  std::uint32_t options = PCRE2_MULTILINE | PCRE2_NEVER_UTF;
  if (ignoreCase) options |= PCRE2_CASELESS;
  int code = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* compiled = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                       options, &code, &offset, nullptr);
  if (compiled == nullptr) {
    if (error != nullptr) *error = RegexError{ErrorMessage(code), offset};
    return nullptr;
  }
  std::unique_ptr<Pcre2Pattern> result(new Pcre2Pattern);
  result->code_ = compiled;
  // Without JIT support (or memory for it) the interpreter runs the same pattern.
  pcre2_jit_compile(compiled, PCRE2_JIT_COMPLETE);
  result->context_ = pcre2_match_context_create(nullptr);
  if (result->context_ != nullptr) {
    pcre2_set_match_limit(result->context_, kRegexMatchLimit);
    pcre2_jit_stack_assign(result->context_, ThisThreadsJitStack, nullptr);
  }
  return result;
}

Pcre2Pattern::~Pcre2Pattern() {
  if (context_ != nullptr) pcre2_match_context_free(context_);
  if (code_ != nullptr) pcre2_code_free(code_);
}

Pcre2Pattern::Outcome Pcre2Pattern::Find(std::string_view subject, std::size_t* matchEnd) const {
  std::size_t start = 0;
  std::size_t end = 0;
  const Outcome outcome = FindFrom(subject, 0, start, end);
  if (outcome == Outcome::Match && matchEnd != nullptr) *matchEnd = end;
  return outcome;
}

Pcre2Pattern::Outcome Pcre2Pattern::FindFrom(std::string_view subject, std::size_t from,
                                             std::size_t& matchStart, std::size_t& matchEnd) const {
  pcre2_match_data* data = ThisThreadsPcre2State().matchData;
  if (data == nullptr) return Outcome::GaveUp;
  const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                             from, 0, data, context_);
  if (rc == PCRE2_ERROR_NOMATCH) return Outcome::NoMatch;
  if (rc < 0) return Outcome::GaveUp;
  // 0 says the pairs did not all fit; the whole match's pair always does.
  const PCRE2_SIZE* pairs = pcre2_get_ovector_pointer(data);
  matchStart = pairs[0];
  matchEnd = pairs[1];
  return Outcome::Match;
}

std::optional<RegexError> CheckRegex(std::string_view pattern) {
  RegexError error;
  if (Pcre2Pattern::Compile(pattern, false, &error) == nullptr) return error;
  return std::nullopt;
}

}  // namespace trawlix
