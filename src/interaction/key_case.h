#pragma once
// Letters are compared in upper case, whichever case was typed.
namespace hj {

constexpr int UpperCase(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

}  // namespace hj
