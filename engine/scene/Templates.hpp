#pragma once
// Templates by asset path: a template is a function that builds an object tree and returns
// its root. Scene::instantiate makes a copy of one.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

class TemplateRegistry {
public:
    using Builder = std::function<SceneObject*(Scene&)>;

    void add(std::string path, Builder builder) { builders_[std::move(path)] = std::move(builder); }
    const Builder* find(std::string_view path) const {
        auto it = builders_.find(path);
        return it == builders_.end() ? nullptr : &it->second;
    }
    bool has(std::string_view path) const { return find(path) != nullptr; }
    std::vector<std::string> paths() const {
        std::vector<std::string> out;
        for (auto& [k, v] : builders_) out.push_back(k);
        return out;
    }

private:
    std::map<std::string, Builder, std::less<>> builders_;
};

} // namespace engine
