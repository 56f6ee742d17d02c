// The scene, template, log and application facades of the platform.
#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

using engine::SceneRegistry;

void SceneManager::RegisterScene(int sceneIndex, SceneBuilder builder) { SceneRegistry::Get().RegisterScene(sceneIndex, std::move(builder)); }
bool SceneManager::HasScene(int sceneIndex) { return SceneRegistry::Get().HasScene(sceneIndex); }
// Files a request and returns: the current scene stays until Engine::Frame loads the pending one
// near its end, so the caller's remaining code still runs in the old scene.
void SceneManager::LoadScene(int sceneIndex) { SceneRegistry::Get().RequestScene(sceneIndex); }
int SceneManager::GetActiveSceneIndex() { return SceneRegistry::Get().GetActiveScene(); }
// A negative index means nothing is waiting, so a scene registered under one could not be reported
// here.
bool SceneManager::IsLoadPending() { return SceneRegistry::Get().GetPendingScene() >= 0; }

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) { SceneRegistry::Get().RegisterTemplate(std::move(path), std::move(builder)); }
SceneObject* Resources::Load(std::string_view path) { return SceneRegistry::Get().LoadTemplate(path); }
bool Resources::Has(std::string_view path) { return SceneRegistry::Get().HasTemplate(path); }

// The view is copied into a string because the log keeps the line after the caller's buffer may be
// gone.
void Log::Info(std::string_view line) { engine::Engine::WriteLog(std::string(line), engine::Engine::LogLevel::INFO); }
void Log::Warning(std::string_view line) { engine::Engine::WriteLog(std::string(line), engine::Engine::LogLevel::WARNING); }
void Log::Error(std::string_view line) { engine::Engine::WriteLog(std::string(line), engine::Engine::LogLevel::ERROR); }

void Application::Quit() { engine::Engine::RequestQuit(); }
bool Application::IsQuitRequested() { return engine::Engine::IsQuitRequested(); }
void Application::OpenURL(std::string_view url) { engine::Engine::OpenUrl(std::string(url)); }
ShareOutcome Application::ShareText(std::string_view text) { return engine::Engine::ShareText(std::string(text)); }
// Comes from the options given to Engine::Start, not from the build, so a desktop run can be told
// to act as a phone; before the first Start it is HEADLESS.
RuntimePlatform Application::GetPlatform() { return engine::Engine::GetOptions().platform; }
bool Application::IsMobilePlatform() {
  const RuntimePlatform platform = GetPlatform();
  return platform == RuntimePlatform::ANDROID || platform == RuntimePlatform::IPHONE;
}
