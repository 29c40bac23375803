#pragma once
// Result of an operation that can fail with a message meant for the user.

#include <cassert>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarnel {

// A failure: the text the user sees (a fixed message, or the system's reason
// with the file name).
struct Error {
    std::string message;
};

inline Error Fail(std::string message) { return Error{std::move(message)}; }

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Reading the value of a failure is a programming error.
    T &value()
    {
        assert(ok());
        return *value_;
    }
    const T &value() const
    {
        assert(ok());
        return *value_;
    }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }
    const std::string &error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

// Success or a failure message, for operations with no value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : failed_(true), error_(std::move(error.message)) {}
    static Status Ok() { return {}; }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string &error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

// A failure, or a success that may carry warnings for the user: what loading
// a file read past. A table longer than any client's is read to that length,
// and a warning says how many bytes were ignored; the windows show the
// warnings, the command line prints them on stderr.
class [[nodiscard]] LoadStatus : public Status {
public:
    LoadStatus() = default;
    LoadStatus(Status status) : Status(std::move(status)) {}
    LoadStatus(Error error) : Status(std::move(error)) {}

    std::vector<std::string> warnings;
};

} // namespace quarnel
