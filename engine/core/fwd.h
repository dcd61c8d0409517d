#pragma once
// The names of the engine's object model and of what Engine hands out, for headers that only pass
// them by reference or pointer; including engine/core/engine.h is for code that calls into them.

namespace engine {

class Engine;
struct EngineConfig;
struct Time;
class Random;
class Application;

class Object;
class GameObject;
class Component;
class Transform;
template <class T>
class Ref;
class Routine;

class Preferences;
class Settings;
class Resources;
class Prefab;
class Physics;
class EventSystem;
class Gizmos;
class AudioBackend;

}  // namespace engine
