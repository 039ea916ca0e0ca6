#include "engine/platform/window/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/base/log.h"
#include "engine/render/mesh.h"
#include "engine/render/render_target.h"
#include "engine/render/texture.h"

namespace qf {

namespace {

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
out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUv) * uColor * vColor;
    if (uMode == 1) {
        float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
        c.rgb *= 0.45 + 0.55 * diffuse;
    } else if (uMode == 3) {
        float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
        c.rgb = vec3(l);
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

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

void ToGl(const Matrix4x4& m, float out[16]) {
    // Column-major for GL.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = m.m[r][c];
}

struct FrameTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    void Make(int w, int h) {
        if (fbo && w == width && h == height) return;
        Free();
        width = w;
        height = h;
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("window: an off-screen frame buffer is incomplete");
    }
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
    }
};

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

struct GpuTarget {
    std::weak_ptr<RenderTarget> source;
    FrameTarget frame;
};

}  // namespace

struct GlRenderer::Impl {
    GLuint program = 0;
    GLint uViewProj = -1, uModel = -1, uNormalMat = -1, uST = -1, uTex = -1, uColor = -1, uMode = -1,
          uLightDir = -1;
    GLuint white = 0;
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    GLuint quadVao = 0, quadVbo = 0;
    FrameTarget screen, scratch;
    std::map<const Mesh*, GpuMesh> meshes;
    std::map<const Texture*, GpuTexture> textures;
    std::map<const RenderTarget*, GpuTarget> targets;
    size_t drawCalls = 0;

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

    GLuint TextureFor(const std::shared_ptr<const Texture>& t) {
        if (!t) return white;
        auto it = textures.find(t.get());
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
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        textures[t.get()] = g;
        return g.id;
    }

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
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(int32_t)), idx.data(),
                         GL_STATIC_DRAW);
            g.ibo.push_back(ibo);
            g.counts.push_back(static_cast<GLsizei>(idx.size()));
        }
        glBindVertexArray(0);
        return meshes[m.get()] = std::move(g);
    }

    static void FreeMesh(GpuMesh& g) {
        if (!g.ibo.empty()) glDeleteBuffers(static_cast<GLsizei>(g.ibo.size()), g.ibo.data());
        if (g.vbo) glDeleteBuffers(1, &g.vbo);
        if (g.vao) glDeleteVertexArrays(1, &g.vao);
    }

    FrameTarget* TargetFor(const std::shared_ptr<RenderTarget>& t) {
        auto& g = targets[t.get()];
        g.source = t;
        g.frame.Make(t->width(), t->height());
        return &g.frame;
    }

    // Drops GPU copies whose engine objects are gone (or released, for targets).
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();)
            if (it->second.source.expired()) {
                FreeMesh(it->second);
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
            if (!t || t->released()) {
                it->second.frame.Free();
                it = targets.erase(it);
            } else {
                ++it;
            }
        }
    }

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

    void SetCommon(const SceneDrawItem& item) {
        float st[4] = {item.mainTexST.x, item.mainTexST.y, item.mainTexST.z, item.mainTexST.w};
        glUniform4fv(uST, 1, st);
        glUniform4f(uColor, item.color.r, item.color.g, item.color.b, item.color.a);
        glUniform1i(uMode, ModeOf(item.shader));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(item.texture));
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
        if (item.mesh) {
            if (item.subMesh >= item.mesh->subMeshCount()) return;
            GpuMesh& g = MeshFor(item.mesh);
            ToGl(item.model, m);
            glUniformMatrix4fv(uModel, 1, GL_FALSE, m);
            const Matrix4x4 n = item.model.inverse().transpose();
            float n3[9];
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) n3[c * 3 + r] = n.m[r][c];
            glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, n3);
            SetCommon(item);
            glBindVertexArray(g.vao);
            glVertexAttrib4f(3, 1, 1, 1, 1);
            glDisableVertexAttribArray(3);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo[static_cast<size_t>(item.subMesh)]);
            glDrawElements(GL_TRIANGLES, g.counts[static_cast<size_t>(item.subMesh)], GL_UNSIGNED_INT, nullptr);
            ++drawCalls;
            return;
        }
        if (item.vertices.empty() || item.indices.empty()) return;
        ToGl(Matrix4x4::identity(), m);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, m);
        const float n3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        glUniformMatrix3fv(uNormalMat, 1, GL_FALSE, n3);
        SetCommon(item);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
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
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        float vp[16];
        ToGl(cam.projection * cam.view, vp);
        glUseProgram(program);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, vp);
        glUniform3f(uLightDir, 0.3f, -0.8f, 0.5f);
        glUniform1i(uTex, 0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const auto& item : cam.items) DrawItem(item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // Draws `source` over the bound frame through a material: its shader's look and colour.
    void DrawThrough(GLuint source, const Material& material) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glUseProgram(program);
        float id[16];
        ToGl(Matrix4x4::identity(), id);
        glUniformMatrix4fv(uViewProj, 1, GL_FALSE, id);
        glUniformMatrix4fv(uModel, 1, GL_FALSE, id);
        glUniform4f(uST, 1, 1, 0, 0);
        Color c = material.HasProperty("_Color") ? material.GetColor("_Color") : Color::white();
        glUniform4f(uColor, c.r, c.g, c.b, 1);
        glUniform1i(uMode, ShaderKindOf(material.shader()) == ShaderKind::Gray ? 3 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glBindVertexArray(quadVao);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++drawCalls;
        glEnable(GL_DEPTH_TEST);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {
    Impl& s = *impl_;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    s.program = glCreateProgram();
    glAttachShader(s.program, vs);
    glAttachShader(s.program, fs);
    glLinkProgram(s.program);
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

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &s.streamVao);
    glBindVertexArray(s.streamVao);
    glGenBuffers(1, &s.streamVbo);
    glGenBuffers(1, &s.streamIbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    Impl::VertexLayout();

    // A full-frame quad in clip space for the image-effect pass.
    DrawVertex quad[6];
    const Vector2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 6; ++i) quad[i] = {{corners[i].x, corners[i].y, 0}, {0, 0, -1},
                                           {(corners[i].x + 1) * 0.5f, (corners[i].y + 1) * 0.5f}, Color::white()};
    glGenVertexArrays(1, &s.quadVao);
    glBindVertexArray(s.quadVao);
    glGenBuffers(1, &s.quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, s.quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    Impl::VertexLayout();
    glBindVertexArray(0);
}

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
}

void GlRenderer::Draw(const SceneDrawList& list, int width, int height, WindowFrameStats& stats) {
    Impl& s = *impl_;
    s.drawCalls = 0;
    s.Collect();
    s.screen.Make(std::max(1, width), std::max(1, height));
    // The first camera on a frame clears it to its colour; later ones keep what is there and clear depth only.
    std::vector<const void*> cleared;
    bool screenCleared = false;
    for (const auto& cam : list.cameras) {
        FrameTarget* dest = cam.target ? s.TargetFor(cam.target) : &s.screen;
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
            first = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, draw->fbo);
        glViewport(0, 0, draw->width, draw->height);
        if (through && dest == &s.screen && !screenCleared) first = true;
        s.DrawCamera(cam, first);
        if (through) {
            glBindFramebuffer(GL_FRAMEBUFFER, dest->fbo);
            glViewport(0, 0, dest->width, dest->height);
            s.DrawThrough(s.scratch.color, *cam.effectMaterial);
        }
    }
    if (!screenCleared) {
        glBindFramebuffer(GL_FRAMEBUFFER, s.screen.fbo);
        glViewport(0, 0, s.screen.width, s.screen.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    stats.drawItems = list.itemCount();
    stats.drawCalls = s.drawCalls;
}

void GlRenderer::BlitToWindow(int windowWidth, int windowHeight) {
    Impl& s = *impl_;
    if (!s.screen.fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.screen.width, s.screen.height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::shared_ptr<Texture> GlRenderer::ReadFrame() const {
    const Impl& s = *impl_;
    if (!s.screen.fbo) return nullptr;
    auto tex = std::make_shared<Texture>(s.screen.width, s.screen.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.screen.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.screen.width, s.screen.height, GL_RGBA, GL_UNSIGNED_BYTE, tex->pixels().data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return tex;
}

}  // namespace qf
