// What the world's source files share and nothing else includes. No promise is made here.
#pragma once

namespace plat {

class World;

namespace world_detail {

// The current world, or null and the log line "SCENE: <what> needs a plat::Application; make one
// first".
World* requireWorld(const char* what);

}  // namespace world_detail
}  // namespace plat
