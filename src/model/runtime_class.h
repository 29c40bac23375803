#pragma once
// The run-time class record of every persistent class: the name written into
// project files, its schema, a factory and the base class.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quarnel {

class Archive;
class CFlashObj;

struct RuntimeClass {
    const char *name;
    std::uint16_t schema;
    CFlashObj *(*factory)(); // null for abstract records
    const RuntimeClass *base;

    bool IsDerivedFrom(const RuntimeClass *other) const
    {
        for (const RuntimeClass *c = this; c != nullptr; c = c->base)
            if (c == other) return true;
        return false;
    }
    std::unique_ptr<CFlashObj> Create() const;
};

// Name to record; filled once before any project file is read.
class ClassRegistry {
public:
    static ClassRegistry &Instance();
    void Register(const RuntimeClass *record);
    void Register(std::initializer_list<const RuntimeClass *> records);
    const RuntimeClass *Find(std::string_view name) const;
    std::size_t size() const { return classes_.size(); }

    // Steps over what an object of exactly record's class stores (its
    // Serialize, read and dropped, with the same checks) without building
    // it: an outline reads past many list elements. Subclasses are not
    // covered, as they may store more.
    using Skipper = void (*)(Archive &ar);
    void RegisterSkipper(const RuntimeClass *record, Skipper skip) { skippers_[record] = skip; }
    Skipper SkipperOf(const RuntimeClass *record) const
    {
        auto it = skippers_.find(record);
        return it == skippers_.end() ? nullptr : it->second;
    }

public:
    std::map<std::string, const RuntimeClass *, std::less<>> classes_;
    std::map<const RuntimeClass *, Skipper> skippers_;
};

} // namespace quarnel

// In a class body: the static record and the GetRuntimeClass override (leaves
// the access public).
#define QUARNEL_DECLARE_CLASS(ClassName)                                                                               \
public:                                                                                                                \
    static const ::quarnel::RuntimeClass kClass;                                                                       \
    const ::quarnel::RuntimeClass *GetRuntimeClass() const override { return &kClass; }                                \
                                                                                                                       \
public:

// In the class's source file.
#define QUARNEL_IMPLEMENT_CLASS(ClassName, BaseName, Schema)                                                           \
    const ::quarnel::RuntimeClass ClassName::kClass = {                                                                \
        #ClassName, Schema, []() -> ::quarnel::CFlashObj * { return new ClassName(); }, &BaseName::kClass}
