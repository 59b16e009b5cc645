#pragma once
// Resources by name: templates, settings assets, clips, sprites, meshes,
// materials, shared events. Each type has its own namespace of names.

#include <any>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace engine {

class Resources {
public:
    template <class T>
    std::shared_ptr<T> add(const std::string& name, std::shared_ptr<T> resource) {
        table_[{std::type_index(typeid(T)), name}] = resource;
        return resource;
    }
    template <class T, class... Args>
    std::shared_ptr<T> emplace(const std::string& name, Args&&... args) {
        return add<T>(name, std::make_shared<T>(std::forward<Args>(args)...));
    }
    // Null when nothing of that type has that name.
    template <class T>
    std::shared_ptr<T> get(const std::string& name) const {
        auto it = table_.find({std::type_index(typeid(T)), name});
        if (it == table_.end()) return nullptr;
        return std::any_cast<std::shared_ptr<T>>(it->second);
    }
    // The named resource, made with its default constructor the first time.
    template <class T>
    std::shared_ptr<T> getOrAdd(const std::string& name) {
        if (auto found = get<T>(name)) return found;
        return emplace<T>(name);
    }
    template <class T>
    bool has(const std::string& name) const {
        return table_.count({std::type_index(typeid(T)), name}) != 0;
    }

private:
    std::map<std::pair<std::type_index, std::string>, std::any> table_;
};

} // namespace engine
