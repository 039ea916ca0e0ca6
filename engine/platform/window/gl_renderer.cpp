/*
 * Draws a frame's camera lists and then the UI into an off-screen frame with OpenGL, which can
 * afterwards be copied to the window, bound for more drawing or read back as a texture. Draw first
 * drops GPU copies of dead engine objects, renders the cameras in list order into the screen frame
 * or their own targets, and finishes with the UI pass. Meshes, textures and targets are uploaded
 * on first use and cached by object address. The passes share the context's state, so depth
 * writes, blending and scissoring have to be put back before the next clear. The GL context must
 * be current for construction, use and destruction.
 */
#include "engine/platform/window/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/object/object.h"
#include "engine/platform/window/glyph_atlas.h"
#include "engine/render/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_layout.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace qf {

namespace {

// The attribute locations must match VertexLayout. uST scales the texture coordinates and then
// shifts them: uv (0.5, 0.5) with uST (2, 2, 0.25, 0) becomes (1.25, 1).
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform vec4 uST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uViewProj * (uModel * vec4(aPos, 1.0));
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uST.xy + uST.zw;
    vColor = aColor;
}
)";

// One program for every built-in look; uMode picks it: 0 unlit, 1 lit, 2 particle/line (vertex colours), 3 gray.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uMode;
uniform vec3 uLightDir;
uniform vec4 uMask;
uniform float uFrameHeight;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * uColor * vColor;
    if (uMode == 1) {
        float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= 0.45 + 0.55 * diffuse;
    } else if (uMode == 3) {
        float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = vec3(l);
    } else if (uMode == 4) {
        // Circle reveal: outside the radius around the centre (frame pixels) the frame is dark.
        if (distance(gl_FragCoord.xy, uMask.xy) > uMask.z) c.rgb = vec3(0.0);
    } else if (uMode == 5) {
        // Unlock reveal: the frame shows up to this fraction of its height, dimmed above it.
        if (gl_FragCoord.y > uMask.w * uFrameHeight) c.rgb *= 0.25;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Locations here pair with UiLayout. vScreen hands on the position before projection, so the hole
// test in the fragment shader works in the same units as the vertices.
const char* kUiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform mat4 uProj;
uniform vec2 uUvScale;
out vec2 vUv;
out vec2 vScreen;
void main() {
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
    vUv = aUv * uUvScale;
    vScreen = aPos;
}
)";

// uMode: 0 default, 1 gray, 2 glyph coverage, 3 dimming with a rectangular hole, 4 dimming with an elliptic hole
// (hole centre and size in screen pixels).
const char* kUiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec2 vScreen;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uMode;
uniform vec2 uHoleCenter;
uniform vec2 uHoleSize;
out vec4 fragColor;
void main() {
    vec4 c;
    if (uMode == 2) {
        c = vec4(uColor.rgb, uColor.a * texture(uTex, vUv).r);
    } else {
        c = texture(uTex, vUv) * uColor;
    }
    if (uMode == 1) c.rgb = vec3(dot(c.rgb, vec3(0.299, 0.587, 0.114)));
    if ((uMode == 3 || uMode == 4) && uHoleSize.x > 0.0 && uHoleSize.y > 0.0) {
        vec2 d = abs(vScreen - uHoleCenter);
        if (uMode == 3 && d.x <= uHoleSize.x * 0.5 && d.y <= uHoleSize.y * 0.5) discard;
        if (uMode == 4 && dot(d / uHoleSize, d / uHoleSize) <= 1.0) discard;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

// Returns a shader the caller must delete. On failure the shader is deleted here and the GL log,
// cut to 1023 characters, travels in the exception.
GLuint Compile(GLenum type, const char* src) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader does not compile: ") + log);
    }
    return s;
}

// m.m is indexed row first, so element [0][3] lands in out[12], where GL reads the x translation.
// Because the order is swapped here, the uploads pass GL_FALSE for transpose.
void ToGl(const Matrix4x4& m, float out[16]) {
    // Column-major for GL.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[r][c];
}

// A colour texture plus depth buffer to draw into. It holds plain GL names and has no destructor:
// the owner calls Free, and a copy would share the same names.
struct FrameTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // True when it made a new frame buffer (left bound).
    bool Make(int w, int h) {
        // Free leaves width and height as they were, so the size alone can't tell whether a buffer
        // exists; fbo has to be tested too.
        if (fbo && w == width && h == height) return false;
        Free();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps, and this texture has level 0 alone.
        // Without a plain filter it would be incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        // Stays bound on return. TargetFor uses that to clear the new buffer, and Draw binds the
        // frame it wants after calling Make.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("window: an off-screen frame buffer is incomplete");
        return true;
    }
    // Zeroing the names makes a second call harmless and makes the next Make build a new buffer,
    // even for the same size.
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

// GPU copy of a mesh. ibo and counts run in parallel, with one entry per submesh, so a submesh
// number indexes both.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0;
    std::vector<GLuint> ibo;
    std::vector<GLsizei> counts;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
};

// source is a weak reference, so this cache doesn't keep the engine's target alive; Collect locks
// it to ask whether it was released.
struct GpuTarget {
    std::weak_ptr<RenderTarget> source;
    FrameTarget frame;
};

}  // namespace

struct GlRenderer::Impl {
    GLuint program = 0;
    // GL gives -1 for a uniform it can't find and ignores writes to that location, so a uniform
    // the shader compiler drops needs no special case.
    GLint uViewProj = -1, uModel = -1, uNormalMat = -1, uST = -1, uTex = -1, uColor = -1, uMode = -1,
          uLightDir = -1, uMask = -1, uFrameHeight = -1;
    // A 1x1 white texture that stands in for a missing one. Multiplying by white leaves the item's
    // colour unchanged, so untextured items need no shader of their own.
    GLuint white = 0;
    // Buffers refilled for every item that brings its own vertices rather than a mesh.
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    GLuint quadVao = 0, quadVbo = 0;
    // screen holds the finished frame between Draw and the blit or read-back. scratch takes a
    // camera's picture when a material pass must still be applied, since a texture can't be
    // sampled while it is being drawn into.
    FrameTarget screen, scratch;
    // The raw pointers are lookup keys and are not followed. Whether the object still lives is
    // told by the weak reference in the entry.
    std::map<const Mesh*, GpuMesh> meshes;
    std::map<const Texture*, GpuTexture> textures;
    std::map<const RenderTarget*, GpuTarget> targets;
    size_t drawCalls = 0;
    GLuint uiProgram = 0;
    GLint uiProj = -1, uiUvScale = -1, uiTex = -1, uiColor = -1, uiMode = -1, uiHoleCenter = -1, uiHoleSize = -1;
    GLuint uiVao = 0, uiVbo = 0, glyphVao = 0, glyphVbo = 0, glyphTex = 0;
    GlyphAtlas glyphs;
    // The canvases' items refer to this list's meshes and runs by index, and the runs to its
    // glyphs.
    UIDrawList ui;

    // Needs the vertex array and its vertex buffer bound beforehand: glVertexAttribPointer records
    // the buffer bound at that moment in the current vertex array.
    static void VertexLayout() {
        const GLsizei stride = sizeof(DrawVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DrawVertex, color)));
    }

    // Returns the GL name for a texture, uploading it on first use. An upload changes the 2D
    // texture binding, so callers bind the returned name themselves afterwards.
    GLuint TextureFor(const std::shared_ptr<const Texture>& t) {
        if (!t) return white;
        auto it = textures.find(t.get());
        // A new texture can be allocated at the address of a dead one. The expired check keeps it
        // from getting the old picture; the stale entry is deleted below and uploaded afresh.
        if (it != textures.end() && !it->second.source.expired()) return it->second.id;
        if (it != textures.end()) {
            glDeleteTextures(1, &it->second.id);
            textures.erase(it);
        }
        GpuTexture g;
        g.source = t;
        glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Texture rows start at the bottom, as GL's do.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        // The minifying filter set next reads mipmaps, so the smaller levels have to exist.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        textures[t.get()] = g;
        return g.id;
    }

    // m must not be null. While the mesh lives its first upload is reused. The returned reference
    // stays good when other meshes are added, because std::map doesn't move its entries; it ends
    // when the entry is erased.
    GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& m) {
        auto it = meshes.find(m.get());
        if (it != meshes.end() && !it->second.source.expired()) return it->second;
        if (it != meshes.end()) {
            FreeMesh(it->second);
            meshes.erase(it);
        }
        GpuMesh g;
        g.source = m;
        std::vector<DrawVertex> verts(static_cast<size_t>(m->vertexCount()));
        for (size_t i = 0; i < verts.size(); ++i) {
            verts[i].position = m->vertices()[i];
            // Normals and uv may be shorter than the vertex list; vertices past their end keep
            // DrawVertex's defaults.
            if (i < m->normals().size()) verts[i].normal = m->normals()[i];
            if (i < m->uv().size()) verts[i].uv = m->uv()[i];
        }
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(DrawVertex)), verts.data(),
                     GL_STATIC_DRAW);
        VertexLayout();
        for (int s = 0; s < m->subMeshCount(); ++s) {
            const auto& idx = m->GetIndices(s);
            GLuint ibo = 0;
            glGenBuffers(1, &ibo);
            // The element buffer binding belongs to the vertex array, so after this loop it names
            // the last submesh's buffer. DrawItem therefore binds the one it wants before drawing.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(int32_t)), idx.data(),
                         GL_STATIC_DRAW);
            g.ibo.push_back(ibo);
            g.counts.push_back(static_cast<GLsizei>(idx.size()));
        }
        // Unbinds the vertex array so that a later element buffer binding can't change this mesh's
        // array by accident.
        glBindVertexArray(0);
        return meshes[m.get()] = std::move(g);
    }

    // Doesn't reset the names, so the entry must be dropped afterwards, as the cache functions and
    // the destructor do.
    static void FreeMesh(GpuMesh& g) {
        if (!g.ibo.empty()) glDeleteBuffers(static_cast<GLsizei>(g.ibo.size()), g.ibo.data());
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
    }

    // Finds or makes the GPU frame for an engine target. A changed size makes a new buffer, and
    // the old picture is lost. The pointer stays good until Collect erases the entry.
    FrameTarget* TargetFor(const std::shared_ptr<RenderTarget>& t) {
        auto& g = targets[t.get()];
        g.source = t;
        GLint bound = 0;
        // DrawUi may get here in the middle of drawing to the screen frame. Make would leave the
        // new buffer bound and the rest of the UI would land in it, so the old binding is noted
        // and restored.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (g.frame.Make(t->width(), t->height())) {
            // A new target is transparent until a camera draws into it (a raw image may show it first).
            const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
            // glClear obeys the scissor rectangle. A clipped UI item may have left one on, and
            // then just part of the new target would be cleared.
            glDisable(GL_SCISSOR_TEST);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (scissor) glEnable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
        }
        return &g.frame;
    }

    // Drops GPU copies whose engine objects are gone (or released, for targets).
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();)
            if (it->second.source.expired()) {
                FreeMesh(it->second);
                // erase returns the following entry; stepping the erased iterator would be
                // undefined.
                it = meshes.erase(it);
            } else {
                ++it;
            }
        for (auto it = textures.begin(); it != textures.end();)
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        for (auto it = targets.begin(); it != targets.end();) {
            auto t = it->second.source.lock();
            // Unlike meshes and textures, a target can be given up while its object lives on. Its
            // GPU memory is freed here, and TargetFor makes a new frame if it is used again.
            if (!t || t->released()) {
                it->second.frame.Free();
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Mode 2 has no branch in the scene shader, so it looks like mode 0; vertex colours are
    // multiplied in for every mode. Modes 4 and 5 don't come from here but from DrawThrough.
    static int ModeOf(ShaderKind k) {
        switch (k) {
            case ShaderKind::Lit:
                return 1;
            case ShaderKind::Particle:
            case ShaderKind::Line:
                return 2;
            case ShaderKind::Gray:
                return 3;
            default:
                return 0;
        }
    }

    // Sets what mesh and streamed items have in common. Uniform calls go to the program in use, so
    // DrawCamera's glUseProgram must come first.
    void SetCommon(const SceneDrawItem& item) {
        float st[4] = {item.mainTexST.x, item.mainTexST.y, item.mainTexST.z, item.mainTexST.w};
        glUniform4fv(uST, 1, st);
        glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1i(uMode, ModeOf(item.shader));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(item.texture));
        // Transparent items are still tested against depth but don't write it, so they can't hide
        // something drawn after them. Both branches set both states because the previous item may
        // have been of the other sort.
        if (item.transparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void DrawItem(const SceneDrawItem& item) {
        float m[16];
        // A mesh takes precedence: when one is set, the item's own vertices and indices are
        // ignored.
        if (item.mesh) {
            if (item.subMesh >= item.mesh->subMeshCount()) return;
            GpuMesh& g = MeshFor(item.mesh);
            ToGl(item.model, m);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, m);
            // The inverse transpose keeps normals at right angles to the surface under uneven
            // scaling. With a model scaled by (2, 1, 1), a normal's x is multiplied by 0.5 rather
            // than 2, and the shader normalises the result.
            const Matrix4x4 n = item.model.inverse().transpose();
            float n3[9];
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) n3[c * 3 + r] = n.m[r][c];
            glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, n3);
            SetCommon(item);
            glBindVertexArray(g.vao);
            // With its array switched off, attribute 3 reads this constant white for every vertex,
            // so the colours in a mesh's buffer have no effect. The switch is kept in the mesh's
            // own vertex array and leaves streamed items alone.
            glVertexAttrib4f(3, 1, 1, 1, 1);
            glDisableVertexAttribArray(3);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo[static_cast<size_t>(item.subMesh)]);
            glDrawElements(GL_TRIANGLES, g.counts[static_cast<size_t>(item.subMesh)], GL_UNSIGNED_INT, nullptr);
            ++drawCalls;
            return;
        }
        if (item.vertices.empty() || item.indices.empty()) return;
        // item.model is not applied on this path, so streamed vertices must already be in world
        // space.
        ToGl(Matrix4x4::identity(), m);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, m);
        const float n3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, n3);
        SetCommon(item);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        // Replacing the storage keeps the buffer's name, so the layout recorded in streamVao still
        // holds.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.vertices.size() * sizeof(DrawVertex)),
                     item.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(item.indices.size() * sizeof(uint32_t)),
                     item.indices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }

    void DrawCamera(const CameraDrawList& cam, bool clearColor) {
        if (clearColor) {
            glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, cam.clearColor.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // Keeps the picture of the earlier cameras but forgets their depth, so this camera's
            // items draw over it whatever their distance.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        float vp[16];
        ToGl(cam.projection * cam.view, vp);
        glUseProgram(program);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, vp);
        // The way the light travels; the shader negates it. Its length is about 0.99, near enough
        // to one to go without normalising. Lit surfaces range from 0.45 of their colour when
        // facing away to nearly full when facing the light.
        glUniform3f(uLightDir, 0.3f, -0.8f, 0.5f);
        glUniform1i(uTex, 0);
        glEnable(GL_DEPTH_TEST);
        // Equal depth passes, so when the same surface is drawn twice the later item shows.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Items are drawn in the order given, with no sorting here. Blended items depend on that
        // order for a right result.
        for (const auto& item : cam.items) DrawItem(item);
        // glClear also obeys the depth mask. If the last item was transparent, the next camera's
        // depth clear would do nothing without this.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // As with VertexLayout, the vertex array and its buffer must be bound first.
    static void UiLayout() {
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex), reinterpret_cast<void*>(offsetof(UIVertex, uv)));
    }

    // How a UI material draws: the built-in look by shader name, the dimming masks' hole from their properties.
    void UiMaterial(const Material* m, const UIDrawCanvas& canvas) {
        int mode = 0;
        // A hole of zero size switches the hole test off in the shader, so a mask without width or
        // height dims everything.
        float hole[4] = {0, 0, 0, 0};
        if (m) {
            const std::string& name = m->shader();
            if (ShaderKindOf(name) == ShaderKind::Gray) {
                mode = 1;
            } else if (name == "UI/FocusMask" || name == "UI/CircleMask") {
                mode = name == "UI/FocusMask" ? 3 : 4;
                // "_Center" is local to the canvas, "_Width"/"_Height" in the same units (the circle's are radii).
                const Material::Vec4 c = m->GetVector("_Center");
                Vector3 centre{c.x, c.y, 0};
                Vector3 scale{1, 1, 1};
                // If the canvas object is gone, the centre and size are used untransformed.
                if (const UICanvas* cv = canvas.canvas.get()) {
                    centre = cv->object().TransformPoint(centre);
                    scale = cv->object().lossyScale();
                }
                hole[0] = centre.x;
                hole[1] = centre.y;
                // A mirrored canvas has a negative scale, but the shader needs a positive size.
                // Width 200 at scale -0.5 gives 100: UI/FocusMask then opens 50 to either side of
                // the centre, UI/CircleMask 100.
                hole[2] = std::fabs(m->GetFloat("_Width") * scale.x);
                hole[3] = std::fabs(m->GetFloat("_Height") * scale.y);
            }
        }
        // Written for every mesh item, with or without a material, so a previous item's mode or
        // hole doesn't carry over.
        glUniform1i(uiMode, mode);
        glUniform2f(uiHoleCenter, hole[0], hole[1]);
        glUniform2f(uiHoleSize, hole[2], hole[3]);
    }

    void DrawUi(int width, int height, const SceneDrawList& scene) {
        ui.Build();
        // Leaves before touching any GL state, so there is nothing to restore.
        if (ui.canvases.empty()) return;
        glUseProgram(uiProgram);
        glUniform1i(uiTex, 0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The vertices of all the meshes go up once; the items below then draw ranges of this
        // buffer.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UIVertex)),
                     ui.vertices.data(), GL_STREAM_DRAW);
        float screenProj[16];
        // One unit is one pixel of the frame, with the origin at the bottom left, which is also
        // how glScissor counts.
        ToGl(Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1), screenProj);
        std::vector<UIVertex> glyphVerts;
        for (const UIDrawCanvas& canvas : ui.canvases) {
            float proj[16];
            std::copy(screenProj, screenProj + 16, proj);
            if (canvas.world) {
                // World canvases are drawn with their camera (the main one when none is named).
                const Camera* cam = canvas.camera ? canvas.camera->Get<Camera>() : nullptr;
                if (!cam) cam = Camera::Main();
                // A world canvas can't be placed without a camera, so it is left out for this
                // frame.
                if (!cam) continue;
                ToGl(CameraProjectionMatrix(*cam) * CameraViewMatrix(*cam), proj);
            }
            glUniformMatrix4fv(uiProj, 1, GL_FALSE, proj);
            for (const UIDrawItem& item : canvas.items) {
                // The scissor is a rectangle on the screen, which doesn't fit a canvas seen
                // through a camera, so world canvases are drawn unclipped.
                if (item.clipped && !canvas.world) {
                    glEnable(GL_SCISSOR_TEST);
                    // Rounding outwards keeps pixels that are partly covered: a clip from 10.4 to
                    // 20.2 gives 10 to 21, a width of 11. An empty clip could come out negative,
                    // which glScissor rejects, hence the limit at zero.
                    const int x0 = static_cast<int>(std::floor(item.clip.xMin())), y0 = static_cast<int>(std::floor(item.clip.yMin()));
                    const int x1 = static_cast<int>(std::ceil(item.clip.xMax())), y1 = static_cast<int>(std::ceil(item.clip.yMax()));
                    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
                } else {
                    // The scissor state carries over from item to item, so an unclipped one has to
                    // switch it off.
                    glDisable(GL_SCISSOR_TEST);
                }
                if (item.kind == UIDrawItem::Kind::Mesh) {
                    // An item whose index lies outside the list is skipped, as is an empty mesh.
                    if (item.index >= ui.meshes.size()) continue;
                    const UIMesh& mesh = ui.meshes[item.index];
                    if (mesh.vertexCount == 0) continue;
                    std::shared_ptr<const Texture> tex = mesh.texture.empty() ? nullptr : Texture::Load(mesh.texture);
                    // Atlas images give texture pixels, raw images 0..1.
                    const Object* src = item.source.get();
                    const bool normalised = mesh.renderTarget || (src && src->Get<UIRawImage>() != nullptr);
                    // Pixel coordinates are divided by the texture's size: u 64 in a texture 256
                    // wide becomes 0.25. Raw images and render targets already use 0 to 1 and get
                    // a scale of 1.
                    if (tex && !normalised)
                        glUniform2f(uiUvScale, 1.0f / static_cast<float>(tex->width()), 1.0f / static_cast<float>(tex->height()));
                    else
                        glUniform2f(uiUvScale, 1, 1);
                    if (mesh.renderTarget) {
                        // What the target's camera drew this frame (cameras with targets draw first).
                        glBindTexture(GL_TEXTURE_2D, TargetFor(mesh.renderTarget)->color);
                    } else {
                        glBindTexture(GL_TEXTURE_2D, TextureFor(tex));
                    }
                    glUniform4f(uiColor, mesh.color.r, mesh.color.g, mesh.color.b, mesh.color.a);
                    UiMaterial(mesh.material.get(), canvas);
                    // A text run drawn before this leaves its own vertex array bound.
                    glBindVertexArray(uiVao);
                    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(mesh.firstVertex), static_cast<GLsizei>(mesh.vertexCount));
                    ++drawCalls;
                } else {
                    if (item.index >= ui.runs.size()) continue;
                    DrawGlyphRun(ui.runs[item.index], glyphVerts);
                    glUniformMatrix4fv(uiProj, 1, GL_FALSE, proj);
                }
            }
        }
        // Left as they are, the scissor would cut the next frame's clears and the closed depth
        // mask would stop its depth clear.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        (void)scene;
    }

    // Builds two triangles per glyph into verts, a buffer the caller lends to save allocations,
    // and draws the run with one call. The program, blending and projection must have been set by
    // DrawUi.
    void DrawGlyphRun(const UIGlyphRun& run, std::vector<UIVertex>& verts) {
        verts.clear();
        const uint64_t generation = glyphs.generation();
        const float inv = 1.0f / static_cast<float>(glyphs.size());
        bool boxes = run.font == nullptr || run.font->usesFallback();
        for (uint32_t i = run.firstGlyph; i < run.firstGlyph + run.glyphCount && i < ui.glyphs.size(); ++i) {
            const UIGlyph& g = ui.glyphs[i];
            if (boxes) {
                // No font to draw from: a box where the character stands.
                const float w = (IsCjk(g.codepoint) ? 0.9f : 0.45f) * run.pixelSize, h = 0.7f * run.pixelSize;
                const float x0 = g.position.x, y0 = g.position.y, x1 = x0 + w, y1 = y0 + h;
                const Vector2 uv{0.5f * inv, 0.5f * inv};
                for (Vector2 p : {Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y0}, Vector2{x1, y1}, Vector2{x0, y1}})
                    verts.push_back({p, uv});
                continue;
            }
            const GlyphAtlas::Glyph* a = glyphs.Find(run.font, g.codepoint, run.pixelSize);
            // Finding a glyph may restart the atlas, and then the coordinates already in verts
            // point at the wrong places. The nested call clears verts and notes the new
            // generation; returning at once keeps the run from being drawn twice. Earlier runs are
            // already drawn and aren't affected.
            if (glyphs.generation() != generation) {
                // The atlas started over inside this run: draw the run again from the fresh atlas.
                DrawGlyphRun(run, verts);
                return;
            }
            // A glyph without a picture, such as one of zero width, adds no triangles.
            if (!a || a->width == 0) continue;
            // Rounding puts the glyph on whole units, so that on a screen canvas its atlas pixels
            // match screen pixels and stay sharp. With position (10.3, 50.2), left 1, top 12 and
            // size 8 by 14, it covers x 11 to 19 and y 48 to 62.
            const float x0 = std::round(g.position.x + a->left), y1 = std::round(g.position.y + a->top);
            const float x1 = x0 + static_cast<float>(a->width), y0 = y1 - static_cast<float>(a->height);
            // Atlas rows run top down; the glyph's top row is at a->y.
            const float u0 = static_cast<float>(a->x) * inv, u1 = static_cast<float>(a->x + a->width) * inv;
            // v grows downwards in the atlas while y grows upwards on the screen, so the quad's
            // upper edge y1 takes vTop, the smaller value.
            const float vTop = static_cast<float>(a->y) * inv, vBottom = static_cast<float>(a->y + a->height) * inv;
            verts.push_back({{x0, y0}, {u0, vBottom}});
            verts.push_back({{x1, y0}, {u1, vBottom}});
            verts.push_back({{x1, y1}, {u1, vTop}});
            verts.push_back({{x0, y0}, {u0, vBottom}});
            verts.push_back({{x1, y1}, {u1, vTop}});
            verts.push_back({{x0, y1}, {u0, vTop}});
        }
        // Returning before TakeDirty leaves a pending atlas change for the next run that does
        // draw.
        if (verts.empty()) return;
        glBindTexture(GL_TEXTURE_2D, glyphTex);
        // Comes after the loop, when the run's glyphs are all in the atlas pixels, and before the
        // draw call that samples them. The upload goes to the texture bound just above.
        if (glyphs.TakeDirty())
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, glyphs.size(), glyphs.size(), GL_RED, GL_UNSIGNED_BYTE,
                            glyphs.pixels().data());
        glUniform2f(uiUvScale, 1, 1);
        glUniform4f(uiColor, run.color.r, run.color.g, run.color.b, run.color.a);
        // Mode 2 takes the red channel as coverage for the run's colour. Boxes use mode 0 with the
        // white texture bound below, which gives the plain colour wherever it is sampled.
        glUniform1i(uiMode, boxes ? 0 : 2);
        if (boxes) glBindTexture(GL_TEXTURE_2D, white);
        glBindVertexArray(glyphVao);
        glBindBuffer(GL_ARRAY_BUFFER, glyphVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(UIVertex)), verts.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
        ++drawCalls;
    }

    // Draws `source` over the bound frame through a material: its shader's look and colour.
    void DrawThrough(GLuint source, const Material& material, int frameHeight) {
        // The quad covers the whole frame and should replace it, so neither depth nor blending may
        // take part.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(program);
        float id[16];
        // The quad's corners are already in clip space, so both matrices do nothing.
        ToGl(Matrix4x4::identity(), id);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, id);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, id);
        glUniform4f(uST, 1, 1, 0, 0);
        Color c = material.HasProperty("_Color") ? material.GetColor("_Color") : Color::white();
        // The material's alpha is not used; the source's own alpha passes through.
        glUniform4f(uColor, c.r, c.g, c.b, 1);
        int mode = 0;
        if (ShaderKindOf(material.shader()) == ShaderKind::Gray)
            mode = 3;
        else if (material.shader() == "Camera/CircleMask")
            mode = 4;
        else if (material.shader() == "Camera/UnlockMask")
            mode = 5;
        const Material::Vec4 pos = material.GetVector("_Pos");
        // The circle's centre and radius are in frame pixels, the visible height is a fraction.
        // With 0.6 and a frame 720 high, rows above 432 are dimmed to a quarter.
        glUniform4f(uMask, pos.x, pos.y, material.GetFloat("_Radius"), material.GetFloat("_VisibleHeight"));
        glUniform1f(uFrameHeight, static_cast<float>(frameHeight));
        glUniform1i(uMode, mode);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glBindVertexArray(quadVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls;
        glEnable(GL_DEPTH_TEST);
    }
};

// Builds both programs, the fixed buffers and the glyph texture. Throws std::runtime_error when a
// shader doesn't compile or a program doesn't link.
GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    s.program = glCreateProgram();
    glAttachShader(s.program, vs);
    glAttachShader(s.program, fs);
    glLinkProgram(s.program);
    // An attached shader is merely marked for deletion and goes away with the program, so this is
    // right even though the program is still to be used.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(s.program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("the window's shader program does not link");
    s.uViewProj = glGetUniformLocation(s.program, "uViewProj");
    s.uModel = glGetUniformLocation(s.program, "uModel");
    s.uNormalMat = glGetUniformLocation(s.program, "uNormalMat");
    s.uST = glGetUniformLocation(s.program, "uST");
    s.uTex = glGetUniformLocation(s.program, "uTex");
    s.uColor = glGetUniformLocation(s.program, "uColor");
    s.uMode = glGetUniformLocation(s.program, "uMode");
    s.uLightDir = glGetUniformLocation(s.program, "uLightDir");
    s.uMask = glGetUniformLocation(s.program, "uMask");
    s.uFrameHeight = glGetUniformLocation(s.program, "uFrameHeight");

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    // There is a single level, so a filter without mipmaps is required here too.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.streamVao);
    glBindVertexArray(s.streamVao);
    glGenBuffers(1, &s.streamVbo);
    glGenBuffers(1, &s.streamIbo);
    // The layout call records this buffer in streamVao. The index buffer is bound later, in
    // DrawItem.
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    Impl::VertexLayout();

    // A full-frame quad in clip space for the image-effect pass.
    DrawVertex quad[6];
    // Two triangles. Corners run from -1 to 1 and texture coordinates from 0 to 1, so (c + 1) *
    // 0.5 turns -1 into 0 and 1 into 1.
    const Vector2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 6; ++i) quad[i] = {{corners[i].x, corners[i].y, 0}, {0, 0, -1},
                                           {(corners[i].x + 1) * 0.5f, (corners[i].y + 1) * 0.5f}, Color::white()};
    glGenVertexArrays(1, &s.quadVao);
    glBindVertexArray(s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    Impl::VertexLayout();

    GLuint uvs = Compile(GL_VERTEX_SHADER, kUiVertexShader);
    GLuint ufs = Compile(GL_FRAGMENT_SHADER, kUiFragmentShader);
    s.uiProgram = glCreateProgram();
    glAttachShader(s.uiProgram, uvs);
    glAttachShader(s.uiProgram, ufs);
    glLinkProgram(s.uiProgram);
    glDeleteShader(uvs);
    glDeleteShader(ufs);
    glGetProgramiv(s.uiProgram, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("the window's UI shader program does not link");
    s.uiProj = glGetUniformLocation(s.uiProgram, "uProj");
    s.uiUvScale = glGetUniformLocation(s.uiProgram, "uUvScale");
    s.uiTex = glGetUniformLocation(s.uiProgram, "uTex");
    s.uiColor = glGetUniformLocation(s.uiProgram, "uColor");
    s.uiMode = glGetUniformLocation(s.uiProgram, "uMode");
    s.uiHoleCenter = glGetUniformLocation(s.uiProgram, "uHoleCenter");
    s.uiHoleSize = glGetUniformLocation(s.uiProgram, "uHoleSize");
    // Meshes and glyphs have separate buffers, because the glyph buffer is refilled for each run
    // while the mesh buffer must last through the whole UI pass.
    for (auto [vao, vbo] : {std::pair<GLuint*, GLuint*>{&s.uiVao, &s.uiVbo}, {&s.glyphVao, &s.glyphVbo}}) {
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glGenBuffers(1, vbo);
        glBindBuffer(GL_ARRAY_BUFFER, *vbo);
        Impl::UiLayout();
    }
    glGenTextures(1, &s.glyphTex);
    glBindTexture(GL_TEXTURE_2D, s.glyphTex);
    // Glyph rows hold one byte per pixel. GL's default alignment of four would misread rows whose
    // length isn't a multiple of four. The setting stays in the context for the later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Reserves storage without contents; DrawGlyphRun fills it when the atlas reports a change.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, s.glyphs.size(), s.glyphs.size(), 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindVertexArray(0);
}

// Destroying impl_ frees just the C++ side, so the GL objects are deleted here by name. GL ignores
// a name of zero.
GlRenderer::~GlRenderer() {
    Impl& s = *impl_;
    for (auto& [k, g] : s.meshes) Impl::FreeMesh(g);
    for (auto& [k, t] : s.textures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : s.targets) t.frame.Free();
    s.screen.Free();
    s.scratch.Free();
    glDeleteBuffers(1, &s.streamVbo);
    glDeleteBuffers(1, &s.streamIbo);
    glDeleteBuffers(1, &s.quadVbo);
    glDeleteVertexArrays(1, &s.streamVao);
    glDeleteVertexArrays(1, &s.quadVao);
    glDeleteTextures(1, &s.white);
    glDeleteProgram(s.program);
    glDeleteProgram(s.uiProgram);
    glDeleteBuffers(1, &s.uiVbo);
    glDeleteBuffers(1, &s.glyphVbo);
    glDeleteVertexArrays(1, &s.uiVao);
    glDeleteVertexArrays(1, &s.glyphVao);
    glDeleteTextures(1, &s.glyphTex);
}

void GlRenderer::Draw(const SceneDrawList& list, int width, int height, WindowFrameStats& stats) {
    Impl& s = *impl_;
    s.drawCalls = 0;
    // Runs before anything is drawn, so that no entry is erased while this frame holds a pointer
    // or reference to it.
    s.Collect();
    // A window may report a size of zero, and a frame buffer of that size would be incomplete.
    s.screen.Make(std::max(1, width), std::max(1, height));
    // The first camera on a frame clears it to its colour; later ones keep what is there and clear depth only.
    std::vector<const void*> cleared;
    bool screenCleared = false;
    for (const auto& cam : list.cameras) {
        FrameTarget* dest = cam.target ? s.TargetFor(cam.target) : &s.screen;
        // For cameras on the screen, then on a target, then on the screen again, the first two
        // clear colour and depth and the third clears depth alone.
        bool first = cam.target ? std::find(cleared.begin(), cleared.end(), cam.target.get()) == cleared.end()
                                : !screenCleared;
        if (cam.target)
            cleared.push_back(cam.target.get());
        else
            screenCleared = true;
        const bool through = cam.effect == ImageEffectPass::Kind::Material && cam.effectMaterial;
        FrameTarget* draw = dest;
        if (through) {
            s.scratch.Make(dest->width, dest->height);
            draw = &s.scratch;
            // scratch still holds whatever was last drawn in it, perhaps another camera's picture,
            // so it is cleared in full each time.
            first = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, draw->fbo);
        glViewport(0, 0, draw->width, draw->height);
        if (through && dest == &s.screen && !screenCleared) first = true;
        s.DrawCamera(cam, first);
        if (through) {
            // The finished picture in scratch is now drawn through the material into the camera's
            // real destination.
            glBindFramebuffer(GL_FRAMEBUFFER, dest->fbo);
            glViewport(0, 0, dest->width, dest->height);
            s.DrawThrough(s.scratch.color, *cam.effectMaterial, dest->height);
        }
    }
    // The last camera may have drawn into a target, so the screen frame is bound again before the
    // UI.
    glBindFramebuffer(GL_FRAMEBUFFER, s.screen.fbo);
    glViewport(0, 0, s.screen.width, s.screen.height);
    if (!screenCleared) {
        // With no camera on the screen, the previous frame would still be there; the UI gets
        // opaque black behind it instead.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The UI over the cameras: world canvases with their camera, then camera and overlay canvases.
    s.DrawUi(s.screen.width, s.screen.height, list);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats.drawItems = list.itemCount();
    stats.drawCalls = s.drawCalls;
}

// Stretches the last drawn frame, UI included, to the window's size, without keeping its
// proportions. Does nothing before the first Draw.
void GlRenderer::BlitToWindow(int windowWidth, int windowHeight) {
    Impl& s = *impl_;
    if (!s.screen.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Linear filtering is permitted here because colour alone is copied; GL rejects it when depth
    // is included.
    glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Lets the caller draw on top of the finished frame. The frame stays bound afterwards, and false
// means nothing has been drawn yet.
bool GlRenderer::BindScreen() const {
    const Impl& s = *impl_;
    if (!s.screen.fbo) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, s.screen.fbo);
    glViewport(0, 0, s.screen.width, s.screen.height);
    return true;
}

// Copies the last frame into a new texture, or gives null before the first Draw. glReadPixels into
// memory waits for the GPU to finish, so this is slow for use in every frame.
std::shared_ptr<Texture> GlRenderer::ReadFrame() const {
    const Impl& s = *impl_;
    if (!s.screen.fbo) return nullptr;
    auto tex = std::make_shared<Texture>(s.screen.width, s.screen.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Rows arrive from the bottom up, the same order Texture keeps them in, so nothing needs
    // flipping.
    glReadPixels(0, 0, s.screen.width, s.screen.height, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return tex;
}

}  // namespace qf
