#pragma once
#include <string>
#include <typeinfo>

namespace pf {

// A readable, unqualified name of a type ("PopupSystem" for pf::PopupSystem), used to name the scene
// objects that singletons create for themselves.
std::string ReadableTypeName(const std::type_info& type);

template <typename T>
const std::string& TypeNameOf() {
    static const std::string name = ReadableTypeName(typeid(T));
    return name;
}

}  // namespace pf
