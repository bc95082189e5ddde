#pragma once
// A hidden key sequence of the parental gate's keypad: seven keys, each stored as key number plus
// one (as the gate records typed keys), and the action they run. A new one holds seven zeros,
// which no typed key matches.
#include <array>
#include <functional>

class SecretAction {
public:
    using SecretActionCallback = std::function<void()>;
    static constexpr int SECRET_CODE_LENGTH = 7;

    std::array<int, SECRET_CODE_LENGTH> secretCode{};
    SecretActionCallback secretActionCallback;
};
