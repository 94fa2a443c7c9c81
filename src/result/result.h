#pragma once

#include <optional>
#include <utility>
#include <variant>

namespace quenvo {

// Why something failed, on its way into a Result (as std::unexpected, which the fuzz
// build's compiler does not have).
template <typename Failure> struct Failed
{
    Failure failure;
};

template <typename Failure> Failed<Failure> failed(Failure failure)
{
    return {std::move(failure)};
}

// A value, or why there is none: the failure is a small struct whose kind is an enum of
// its domain, and the text the user reads is rendered from it where it is shown.
template <typename Value, typename Failure> class Result
{
public:
    Result(Value value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failed<Failure> failed) : m_state(std::in_place_index<1>, std::move(failed.failure)) {}

    bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }
    const Value &value() const { return std::get<0>(m_state); }
    Value &value() { return std::get<0>(m_state); }
    const Value &operator*() const { return value(); }
    const Value *operator->() const { return &value(); }
    const Failure &failure() const { return std::get<1>(m_state); }

    friend bool operator==(const Result &, const Result &) = default;

private:
    std::variant<Value, Failure> m_state;
};

// Done, or why not.
template <typename Failure> class Result<void, Failure>
{
public:
    Result() = default;
    Result(Failed<Failure> failed) : m_failure(std::move(failed.failure)) {}

    bool hasValue() const { return !m_failure.has_value(); }
    explicit operator bool() const { return hasValue(); }
    const Failure &failure() const { return *m_failure; }

    friend bool operator==(const Result &, const Result &) = default;

private:
    std::optional<Failure> m_failure;
};

} // namespace quenvo
