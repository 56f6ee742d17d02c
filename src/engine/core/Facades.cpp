// The scene, template, log and application facades of the platform.
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"

using engine::World;

// The builder is moved on, so a caller that passes a temporary pays for no copy of its captures.
void SceneManager::RegisterScene(int sceneIndex, SceneBuilder builder) { World::Get().RegisterScene(sceneIndex, std::move(builder)); }
bool SceneManager::HasScene(int sceneIndex) { return World::Get().HasScene(sceneIndex); }
// Only files a request: by the frame order in Engine.h the swap comes late in the frame, so code
// after this call still runs in the old scene.
void SceneManager::LoadScene(int sceneIndex) { World::Get().RequestScene(sceneIndex); }
int SceneManager::GetActiveSceneIndex() { return World::Get().GetActiveScene(); }
// Scene 0 is a valid request, so the test is for zero or more; a negative index means that no load
// waits.
bool SceneManager::IsLoadPending() { return World::Get().GetPendingScene() >= 0; }

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) { World::Get().RegisterTemplate(std::move(path), std::move(builder)); }
SceneObject* Resources::Load(std::string_view path) { return World::Get().LoadTemplate(path); }
bool Resources::Has(std::string_view path) { return World::Get().HasTemplate(path); }

void Log::Info(std::string_view line) { engine::Engine::WriteLog(std::string(line), engine::Engine::LogLevel::INFO); }
void Log::Warning(std::string_view line) { engine::Engine::WriteLog(std::string(line), engine::Engine::LogLevel::WARNING); }
void Log::Error(std::string_view line) { engine::Engine::WriteLog(std::string(line), engine::Engine::LogLevel::ERROR); }

void Application::Quit() { engine::Engine::RequestQuit(); }
bool Application::IsQuitRequested() { return engine::Engine::IsQuitRequested(); }
void Application::OpenURL(std::string_view url) { engine::Engine::OpenUrl(std::string(url)); }
// Read from the start options, not from the build, so a desktop run started as ANDROID takes the
// mobile paths of the game.
RuntimePlatform Application::GetPlatform() { return engine::Engine::GetOptions().platform; }
// HEADLESS, the default of the options, does not count as mobile.
bool Application::IsMobilePlatform() {
  const RuntimePlatform platform = GetPlatform();
  return platform == RuntimePlatform::ANDROID || platform == RuntimePlatform::IPHONE;
}
