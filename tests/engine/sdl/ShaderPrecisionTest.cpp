// The fragment programs' float precision follows the device: half on GPUs, where it is native
// and cheaper, full on rasterizers that run on the CPU and emulate half floats. Every program
// must compile at both.
#include "FrontEndFixture.h"
#include "engine/sdl/GlFunctions.h"
#include "engine/sdl/ShaderLibrary.h"

namespace {

using engine::sdl::ShaderLibrary;

TEST(ShaderPrecisionTest, FullOnCpuRasterizersHalfOnGpus) {
  const struct {
    const char* device;
    const char* precision;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", "highp"},
      {"softpipe", "highp"},
      {"Google SwiftShader", "highp"},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", "highp"},
      {"Mali-G78", "mediump"},
      {"Adreno (TM) 650", "mediump"},
      {"Apple GPU", "mediump"},
      {"WebKit WebGL", "mediump"},
      {"", "mediump"},
  };
  for (const auto& c : cases) EXPECT_STREQ(ShaderLibrary::FragmentPrecision(c.device), c.precision) << c.device;
}

class ShaderPrecisionBuildTest : public FrontEndTest {};

TEST_F(ShaderPrecisionBuildTest, EveryProgramCompilesAtBothPrecisions) {
  for (const char* device : {"Mali-G78", "llvmpipe"}) {
    ShaderLibrary library;
    ASSERT_TRUE(library.Build(device)) << device;
    EXPECT_STREQ(library.GetPrecision(), ShaderLibrary::FragmentPrecision(device));
    for (int kind = 0; kind < static_cast<int>(engine::sdl::ProgramKind::COUNT); ++kind) {
      EXPECT_NE(library.Get(static_cast<engine::sdl::ProgramKind>(kind)).id, 0u) << device << " program " << kind;
    }
  }
}

}  // namespace
