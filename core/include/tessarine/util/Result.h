#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace tessarine {

// Outcome of an operation that returns nothing: ok, or an error text.
class Status
{
public:
    static Status ok() { return Status(); }
    static Status error(QString message) { return Status(std::move(message)); }

    bool isOk() const { return !m_error.has_value(); }
    explicit operator bool() const { return isOk(); }
    QString message() const { return m_error.value_or(QString()); }

private:
    Status() = default;
    explicit Status(QString message) : m_error(std::move(message)) {}
    std::optional<QString> m_error;
};

// A value, or the error text that explains why there is none.
template<typename T>
class Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    static Result error(QString message)
    {
        Result r;
        r.m_error = std::move(message);
        return r;
    }

    bool isOk() const { return m_value.has_value(); }
    explicit operator bool() const { return isOk(); }
    const T &value() const & { return *m_value; }
    T &&value() && { return std::move(*m_value); }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    QString message() const { return m_error; }

private:
    Result() = default;
    std::optional<T> m_value;
    QString m_error;
};

} // namespace tessarine
