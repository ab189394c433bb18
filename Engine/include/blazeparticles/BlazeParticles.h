// The particle-effect kit: effect files (".blaze") hold named emitter
// prototypes; running emitters made from them simulate and draw particles
// through the kit's abstract device. The game creates one library, hands it a
// device and a loader of shared bitmaps files, loads effect files, creates
// emitters by name, moves them every frame and draws them.
//
// Every effect file is untrusted input: a damaged one is refused with a
// CBlazeException (and a line in the kit's message log); nothing else happens.
#pragma once

#include "blazeparticles/BlazeExceptions.h"
#include "blazeparticles/BlazeGraphics.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace BlazeParticles
{

// The kit version the game is written against (1.1.15).
constexpr unsigned kBlazeSdkVersion = 0x1010F;
// Library flags.
constexpr unsigned kLibraryEncodedImages = 0x1;
constexpr unsigned kLibraryShortVertices = 0x2;
constexpr unsigned kLibraryKeepUnusedShapes = 0x4;
// Accepted effect-file versions.
constexpr uint32_t kBlazeFirstVersion = 0x24000;
constexpr uint32_t kBlazeLastVersion = 0x28000;
// Quads the shared vertex buffer holds.
constexpr int kBlazeQuadCapacity = 2048;

// The Jenkins one-at-a-time hash of a name, each character taken as a signed
// byte whatever the platform's char.
uint32_t nameHash(const char* name);

// A byte stream an effect file is read from.
class IBlazeFileIO
{
  public:
    virtual ~IBlazeFileIO() = default;
    virtual int Read(void* buffer, int bytes) = 0;
    virtual int Write(const void* buffer, int bytes) = 0;
    // origin 0 start, 1 current, 2 end; 0 on success, -1 on failure.
    virtual int Seek(int offset, int origin) = 0;
    virtual int GetPosition() = 0;
    virtual bool Open(const char* name) = 0;
    virtual bool IsOpen() = 0;
};

// A stream over bytes held in memory (tests, and effects the game embeds).
std::unique_ptr<IBlazeFileIO> CreateMemoryFileIO(std::vector<uint8_t> bytes);

// One shared atlas of particle pictures.
class IBlazeBitmapsFile
{
  public:
    virtual ~IBlazeBitmapsFile() = default;
    virtual const char* GetName() = 0;
    virtual int GetFrameCount(const char* image) = 0;
    // The atlas texture (null when the image is unknown or the atlas has no
    // texture); the outputs are written when the image and frame exist.
    virtual BlazeGraphics::ITexture* GetFrame(const char* image, int frame, int* width, int* height,
                                              float* left, float* top, float* right,
                                              float* bottom) = 0;
};

class IBlazeBitmapsFileLoader
{
  public:
    virtual ~IBlazeBitmapsFileLoader() = default;
    virtual IBlazeBitmapsFile* Open(const char* file, const char* image) = 0;
    virtual void Release(IBlazeBitmapsFile* file) = 0;
};

// Reads a whole named file; false when it cannot be read. The game passes one
// over its file manager; the default reads the path from disk.
using tFileReader = std::function<bool(const char* name, std::vector<uint8_t>& bytes)>;
std::unique_ptr<IBlazeBitmapsFileLoader> CreateBitmapsFileLoader(BlazeGraphics::IDevice* device,
                                                                 tFileReader reader = {});

// What a particle callback sees of a particle being born, and may change.
struct sBlazeParticleRecord {
    float position[3];
    float direction[3];
    float rotation;
    // The centre of the particle's orbit and attraction.
    float emitterPosition[3];
};
using tBlazeParticleCallback = void (*)(sBlazeParticleRecord& record, void* data);

// Something particles hit: asked for every particle of an emitter it was
// added to, every step, with the particle's velocity over the remaining
// time of the step (seconds). On a hit it answers true with hitTime, the
// time from now at which the particle reaches it (within remaining), and
// leaves position, velocity and direction as the particle goes on from
// there. Its own behaviour is the collider's.
class IBlazeParticleCollider
{
  public:
    virtual ~IBlazeParticleCollider() = default;
    virtual bool Collide(float time, float* position, float* velocity, float* direction,
                         float remaining, float width, float value, int index, float* hitTime,
                         int reserved) = 0;
};

// A plane the particles bounce off: the points p with dot(normal, p) equal
// to distance (the normal of unit length), hit from the side the normal
// points to. The velocity across the plane is reversed and multiplied by
// bounce: 1 bounces back as fast, 0 stops the particle on the plane, where
// it stays. The direction is mirrored unless the particle stops.
class CBlazePlaneCollider : public IBlazeParticleCollider
{
  public:
    CBlazePlaneCollider(const float normal[3], float distance, float bounce);
    bool Collide(float time, float* position, float* velocity, float* direction, float remaining,
                 float width, float value, int index, float* hitTime, int reserved) override;

  private:
    float m_normal[3];
    float m_distance;
    float m_bounce;
};

class IBlazeParticleEmitter
{
  public:
    virtual ~IBlazeParticleEmitter() = default;
    virtual void Reset() = 0;
    // Draws at most max particles (all for a negative max), a random subset
    // of them when asked; returns how many were drawn.
    virtual int Render(int max, bool randomSubset) = 0;
    virtual int Render() = 0;
    // Render draws the layers in order, each as RenderLayer does. Drawing one
    // layer of many emitters before the next lets the equal layers of an
    // effect shown many times share their draw calls.
    virtual size_t GetLayerCount() const = 0;
    virtual int RenderLayer(size_t index, int max, bool randomSubset) = 0;
    virtual void Move(float time, float dt, float x, float y, float z, bool emit) = 0;
    virtual void Update(float time, float dt) = 0;
    virtual void Prepare(float time, float dt) = 0;
    virtual bool Is3D() = 0;
    virtual const char* GetName() = 0;
    virtual void SetOrientationMatrix(const float* matrix4x4) = 0;
    virtual bool SetTransform(const float* matrix3x4) = 0;
    virtual void SetVelocity(float x, float y, float z) = 0;
    virtual void GetVelocity(float* x, float* y, float* z) = 0;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    virtual void GetColor(float* r, float* g, float* b, float* a) = 0;
    virtual void SetTint(float r, float g, float b, float a) = 0;
    virtual void GetTint(float* r, float* g, float* b, float* a) = 0;
    virtual bool HasParticles() = 0;
    // True once nothing can happen until the next Reset: no particle lives
    // and every layer is a burst that has fired. Moving it changes nothing
    // then (no particle is born, no random number drawn).
    virtual bool IsSpent() = 0;
    virtual int GetNumParticles() = 0;
    virtual void SetOffset(float x, float y, float z) = 0;
    virtual void GetOffset(float* x, float* y, float* z) = 0;
    virtual void SetScale(float scale) = 0;
    virtual float GetScale() = 0;
    virtual void SetAngle(float angle) = 0;
    // The collider (not owned) is asked by every particle of the emitter
    // from the next step on, after the colliders added before it, until the
    // emitter is deleted or given back to its file; it must live as long.
    virtual void AddCollider(IBlazeParticleCollider* collider) = 0;
    // Called for each particle at its birth (null: none).
    virtual void SetParticleCallback(tBlazeParticleCallback callback, void* data) = 0;
    virtual void SetUserData(intptr_t data) = 0;
    virtual intptr_t GetUserData() = 0;
    virtual float GetStoredValue() = 0;
    virtual bool IsInfinite() = 0;
};

// A read-only emitter description of a file. Only the operations that make
// sense on a description are offered.
class IBlazeParticleEmitterPrototype
{
  public:
    virtual ~IBlazeParticleEmitterPrototype() = default;
    virtual bool Is3D() = 0;
    virtual const char* GetName() = 0;
    virtual void SetVelocity(float x, float y, float z) = 0;
    virtual void GetVelocity(float* x, float* y, float* z) = 0;
    virtual void SetColor(float r, float g, float b, float a) = 0;
    virtual void GetColor(float* r, float* g, float* b, float* a) = 0;
    virtual void SetUserData(intptr_t data) = 0;
    virtual intptr_t GetUserData() = 0;
    virtual float GetStoredValue() = 0;
    virtual bool IsInfinite() = 0;
};

class IBlazeFile
{
  public:
    virtual ~IBlazeFile() = default;
    virtual void CreateTextures() = 0;
    virtual void ReleaseTextures() = 0;
    // Throws CBlazeException for an unknown name. The emitter must be
    // deleted before the file.
    virtual std::unique_ptr<IBlazeParticleEmitter> CreateEmitter(const char* name) = 0;
    // Takes back an emitter this file made: its particles go at once, and a
    // later CreateEmitter of the same prototype gets it again, as new. An
    // emitter of another file is deleted.
    virtual void RecycleEmitter(std::unique_ptr<IBlazeParticleEmitter> emitter) = 0;
    virtual int GetNumEmitters() = 0;
    virtual IBlazeParticleEmitterPrototype* FindEmitter(const char* name) = 0;
    // Null for an index outside 0 .. GetNumEmitters() - 1.
    virtual IBlazeParticleEmitterPrototype* GetEmitter(int index) = 0;
    virtual void RestoreTextures() = 0;
    virtual int RenderEmitters(IBlazeParticleEmitter* const* emitters, int count) = 0;
    virtual void GetTextureMemory(int* a, int* b) = 0;
    virtual void SetUserData(intptr_t data) = 0;
    virtual intptr_t GetUserData() = 0;
};

class IBlazeParticleLibrary
{
  public:
    virtual ~IBlazeParticleLibrary() = default;
    // Reads a file from the stream; bytes after its end are ignored.
    virtual std::unique_ptr<IBlazeFile> LoadBlazeFile(IBlazeFileIO& stream) = 0;
    // Reads a file from disk; the file must end where its content ends.
    virtual std::unique_ptr<IBlazeFile> LoadBlazeFile(const char* path) = 0;
    virtual void InitGraphics(BlazeGraphics::IDevice* device,
                              IBlazeBitmapsFileLoader* bitmapsLoader) = 0;
    virtual void DoneGraphics() = 0;
    virtual void Flush() = 0;
    virtual int GetMaxParticles() = 0;
    // Live particles of all emitters of the process may not exceed this limit
    // (the catalogue's "max_particles"); emission stops while it is reached.
    virtual void SetParticleLimit(int limit) = 0;
    virtual int GetParticleLimit() = 0;
};

// Throws CBlazeException when the version is not kBlazeSdkVersion.
std::unique_ptr<IBlazeParticleLibrary> CreateParticleLibrary(unsigned version, unsigned flags);

// Live particles of the whole process.
int GetLiveParticleCount();

// Seeds the kit's random generator (it seeds itself from the processor clock
// otherwise); tests use it for repeatable runs.
void SeedRandom(uint32_t seed);

// The kit's message log: every refused file and failed texture leaves a line.
// The game may forward the lines to its own log.
using tMessageSink = std::function<void(const std::string& line)>;
void SetMessageSink(tMessageSink sink);
// The most recent lines (at most 256).
std::vector<std::string> GetMessages();
void ClearMessages();

} // namespace BlazeParticles
