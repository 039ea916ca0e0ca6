/*
 * Turns strokes into units, pays for them with ink and plays their drop-in. CheckAndGenerateOne
 * spaces the positions, and Place either spawns at once or queues them for GenerateLineAll. Both
 * ways lead to the base class's DirectGenerateByPos, which calls ConsumeInk and then OnGenerated.
 * OnGenerated starts the drop-in whose end announces the unit with event_CreateUnit, and OnUpdate
 * drops the animations of units that are gone.
 */
#include "battlefield/draw/draw_canvas.h"

#include <algorithm>
#include <cmath>

#include "battlefield/draw/template_prototype.h"
#include "battlefield/ink/ink_consumer.h"
#include "combat/movement/third_person_controller.h"
#include "combat/util/utils.h"
#include "core/framework/quillfray_events.h"
#include "engine/frame/modules.h"
#include "engine/pool/pools.h"

namespace {
std::vector<qf::Ref<DrawCanvas>>& Running() {
    static std::vector<qf::Ref<DrawCanvas>> list;
    return list;
}

void InstallCanvasModule() {
    // Every canvas that is created comes through here, and the static's initializer makes sure
    // that the module is registered just once.
    static const bool done = [] {
        qf::RegisterEngineModule("DrawCanvas", [] { Running().clear(); });
        return true;
    }();
    (void)done;
}

// A queued or placed unit position as a float for the sampler: i / n of the way from `from` to `to`.
qf::Vector3 Between(qf::Vector3 from, qf::Vector3 to, int64_t i, int64_t n) {
    // Both casts matter: an integer division would give 0 for every i below n. From x = 0 to x = 9
    // with i = 1 and n = 3, the result is x = 3.
    float t = static_cast<float>(i) / static_cast<float>(n);
    return from + (to - from) * t;
}
}  // namespace

// The copy gets a pool of its own with the same amounts; sharing the pointer would let one canvas
// spend the other's ink. Callbacks registered on the old pool are not carried over. Members not
// listed here, such as the stroke state, the drop-ins and subscribed_, start from their defaults.
DrawCanvas::DrawCanvas(const DrawCanvas& o)
    : BaseDrawCanvas<Character>(o),
      group(o.group),
      inkPool(std::make_shared<class InkPool>()),
      effect_Fall(o.effect_Fall),
      m_FillInkStrategy(o.m_FillInkStrategy),
      generateModel(o.generateModel),
      _space(o._space),
      _high(o._high) {
    inkPool->capacity = o.inkPool->capacity;
    inkPool->capacityMax = o.inkPool->capacityMax;
    inkPool->fillinkNum = o.inkPool->fillinkNum;
}

const std::vector<qf::Ref<DrawCanvas>>& DrawCanvas::RunningCanvases() {
    // Dead entries are removed before the list is handed out. The caller gets a reference to the
    // live list, so creating or destroying a canvas while walking it changes it underneath the
    // loop.
    std::erase_if(Running(), [](const qf::Ref<DrawCanvas>& c) { return !c.alive(); });
    return Running();
}

void DrawCanvas::OnCreate() {
    InstallCanvasModule();
    EventManager::Instance().AddListener(QuillfrayEvents::uiEvent_SelectUnit,
                                         EventManager::OnEventHandler(this, &DrawCanvas::OnUnitSpace));
    subscribed_ = true;
    if (IFillInkStrategy* strategy = m_FillInkStrategy.tryGet()) {
        // The pool is handed over before AutoFillInk, so the strategy already has this canvas's
        // pool when it is told to fill.
        strategy->inkPool = inkPool;
        strategy->AutoFillInk();
    }
    Running().emplace_back(this);
}

void DrawCanvas::OnDestroyed() {
    std::erase_if(Running(), [&](const qf::Ref<DrawCanvas>& c) { return c.tryGet() == this || !c.alive(); });
    // The flag keeps a canvas whose OnCreate did not run from removing a listener it did not add.
    if (subscribed_)
        EventManager::Instance().RemoveListener(QuillfrayEvents::uiEvent_SelectUnit,
                                                EventManager::OnEventHandler(this, &DrawCanvas::OnUnitSpace));
    subscribed_ = false;
    for (DropIn& d : dropIns_) d.sequence.Kill();
    dropIns_.clear();
}

void DrawCanvas::OnUpdate() {
    BaseDrawCanvas<Character>::OnUpdate();
    SweepDropIns();
}

// ---- spacing ----

float DrawCanvas::SpaceOf(const qf::Template& unitTemplate) {
    // Measured on a throwaway instance at the origin without rotation, which is destroyed before
    // returning. The controller's model is preferred, then the unit's own model, then the whole
    // instance.
    qf::Object& probe = qf::Instantiate(unitTemplate, qf::Vector3::zero(), qf::Quaternion::identity());
    const qf::Object* model = &probe;
    if (auto* unit = probe.Get<Character>()) {
        if (auto* controller = unit->thirdPersonController.tryGet(); controller && controller->model.tryGet())
            model = controller->model.tryGet();
        else if (unit->model.tryGet())
            model = unit->model.tryGet();
    }
    qf::Vector3 size = DimensionUtils::GetBounds(*model).size();
    qf::DestroyNow(probe);
    // The wider horizontal side counts and height is ignored: a model 1.2 wide, 1.8 high and 0.8
    // deep gives 1.2. A size of zero becomes 2.5, because CheckAndGenerateOne places nothing after
    // the first unit when the spacing is zero.
    float space = std::max(size.x, size.z);
    return space == 0 ? 2.5f : space;
}

void DrawCanvas::OnUnitSpace(const EventDesc<>& desc, const EventArgs& args) {
    auto unitTemplate = QuillfrayEvents::uiEvent_SelectUnit.GetArg1(args);
    (void)desc;
    // Without a template the previous spacing stays in force.
    if (!unitTemplate) return;
    _space = SpaceOf(*unitTemplate);
}

// ---- strokes ----

void DrawCanvas::Place(qf::Vector3 position) {
    // NormalGenerate pays and spawns right away. OnceGenerate just remembers the position, and the
    // ink is taken later in GenerateLineAll.
    if (generateModel == GenerateModel::NormalGenerate)
        DirectGenerateByPos(position);
    else if (generateModel == GenerateModel::OnceGenerate)
        soldierPoss.push_back(position);
}

void DrawCanvas::CheckAndGenerateOne(qf::Vector3 position, float distance) {
    // The first point of a stroke gets a unit whatever the distance. There is no return here, so
    // the distance passed with it still counts toward the next unit.
    if (isFirst) {
        Place(position);
        isFirst = false;
        lastGeneratePos = position;
    }
    dis += distance;
    // Truncated toward zero; a spacing that is not positive places nothing more.
    double units = _space > 0 ? std::trunc(static_cast<double>(dis) / static_cast<double>(_space)) : 0.0;
    // Written as a negation so that NaN, for which every comparison is false, ends here too.
    if (!(units > 0)) return;
    // The limit is applied while the value is still a double, since converting one too large for
    // int64_t is undefined.
    int64_t n = units > 1e6 ? int64_t{1000000} : static_cast<int64_t>(units);
    dis = 0;
    qf::Vector3 from = lastGeneratePos;
    // The units are spread evenly from the last placed position to this one. With a spacing of 2
    // and 6.5 travelled, n is 3, and they stand at one third, two thirds and the end; the leftover
    // 0.5 is dropped because dis was reset. The last one uses position itself, which avoids a
    // rounding error.
    for (int64_t i = 1; i <= n; ++i) Place(i == n ? position : Between(from, position, i, n));
    lastGeneratePos = position;
}

void DrawCanvas::GenerateLineAll() {
    std::vector<qf::Vector3> queued;
    // Taken out of the member first, so a position queued by a listener during the spawns cannot
    // disturb the loop. The clear at the end discards such a position.
    queued.swap(soldierPoss);
    for (const qf::Vector3& p : queued) {
        point.push_back(p);
        DirectGenerateByPos(p);
    }
    _accumuSpace.clear();
    soldierPoss.clear();
}

// ---- payment and spawn ----

bool DrawCanvas::ConsumeInk(qf::Vector3 /*position*/) {
    // The price is looked up on the template, so payment is settled before an instance leaves the
    // pool. A template without a consumer is free. On a refusal the lack of ink is broadcast, and
    // the false makes DirectGenerateByPos return null.
    IInkConsumer* consumer = TemplatePrototype::Get<IInkConsumer>(prefab);
    if (!consumer) return true;
    float cost = consumer->GetConsumeInk(group);
    if (inkPool->Consume(cost)) return true;
    QuillfrayEvents::event_CharacterLackInk.Broadcast(qf::Ref<DrawCanvas>(this));
    return false;
}

void DrawCanvas::SetLastBoundsPos(qf::Vector3 pos) {
    // Moves the overlap box five times _high away from the spot. Generate then widens the box back
    // to the template's place at the spot, so units standing there are still found.
    _lastBounds.center = pos + _high * 5.0f;
}

// This path skips ConsumeInk and OnGenerated, so side, tag and command are set here. It sends no
// event_CreateUnit either, which means CombatDataManager does not count the unit at this point.
Character* DrawCanvas::GenerateStandbyCharacterByPos(qf::Vector3 position) {
    Character* unit = BaseDrawCanvas<Character>::GenerateStandbyCharacterByPos(position);
    if (!unit) return nullptr;
    unit->group = group;
    if (qf::Object* m = unit->Model()) m->SetTag(group == 0 ? "Player" : "Enemy");
    unit->GiveCommand(CharacterCommands::Standby);
    unit->RefreshData();
    return unit;
}

void DrawCanvas::OnGenerated(Character& unit) {
    unit.group = group;
    qf::Object* model = unit.Model();
    if (model) {
        model->SetTag(group == 0 ? "Player" : "Enemy");
        model->SetRotation(RotationQ());
    }
    unit.GiveCommand(CharacterCommands::Standby);
    unit.RefreshData();
    qf::Ref<Character> ref(unit);
    // A reused unit starts a fresh drop-in: the one of its previous life never announces it.
    for (auto it = dropIns_.begin(); it != dropIns_.end();) {
        if (it->unit == ref) {
            it->sequence.Kill();
            it = dropIns_.erase(it);
        } else {
            ++it;
        }
    }
    // With nothing to animate, the unit is announced at once instead of at the end of a drop-in.
    if (CharacterUtils::IsBase(unit) || !model) {
        QuillfrayEvents::event_CreateUnit.Broadcast(ref);
        return;
    }
    model->SetLocalScale(qf::Vector3::zero());
    model->SetLocalPosition(model->localPosition() + _high);
    // Read after the lift, because the fall below ends one unit under this height. With _high.y at
    // 1, a model at 0 is raised to 1 and lands on 0 again.
    float liftedY = model->localPosition().y;
    if (effect_Fall) {
        // The call runs 0.3 seconds later, the length of the fall, when the unit or model may be
        // gone. Both are therefore held by reference and tested again, while the shared pointer
        // keeps the effect's template alive.
        qf::Ref<qf::Object> modelRef(model);
        std::shared_ptr<const qf::Template> effect = effect_Fall;
        CallAfter(
            [ref, modelRef, effect] {
                qf::Object* m = modelRef.tryGet();
                if (!ref.alive() || !m || !m->activeInTree()) return;
                // The landing effect goes back to "Combat" once its particles have finished.
                qf::Pools::Named("Combat").TakeParticles(effect.get(), m->position(), qf::Quaternion::identity());
            },
            0.3f);
    }
    qf::Tween sequence = qf::Tweens::Sequence();
    // The growth and the 0.3 second fall run side by side, then the squash and the recovery take
    // 0.15 seconds each, so the unit is announced about 0.6 seconds after its spawn.
    sequence.Then(qf::Tweens::Scale(*model, 1.0f, 0.1f).Ease(qf::Ease::OutExpo))
        .With(qf::Tweens::LocalMoveY(*model, liftedY - 1, 0.3f).Ease(qf::Ease::InSine))
        .Then(qf::Tweens::Scale(*model, qf::Vector3(1.2f, 0.5f, 1.2f), 0.15f).Ease(qf::Ease::OutExpo))
        .Then(qf::Tweens::Scale(*model, 1.0f, 0.15f).Ease(qf::Ease::OutBack));
    // The canvas may be destroyed before the sequence ends, so it is held by reference like the
    // unit. The entry is erased before the broadcast, so listeners find the finished drop-in
    // already off the list.
    qf::Ref<DrawCanvas> self(this);
    sequence.OnDone([self, ref] {
        if (DrawCanvas* canvas = self.tryGet())
            std::erase_if(canvas->dropIns_, [&](const DropIn& d) { return d.unit == ref; });
        Character* u = ref.tryGet();
        // A unit that died or went back to its pool meanwhile is not announced.
        if (!u || !u->object().activeInTree() || u->Dead()) return;
        QuillfrayEvents::event_CreateUnit.Broadcast(ref);
    });
    dropIns_.push_back({ref, sequence});
}

// A unit can die or return to the pool in the middle of its drop-in. Killing the sequence keeps it
// from scaling and moving a model that is no longer in play.
void DrawCanvas::SweepDropIns() {
    for (auto it = dropIns_.begin(); it != dropIns_.end();) {
        Character* u = it->unit.tryGet();
        if (!u || !u->object().activeInTree() || u->Dead()) {
            it->sequence.Kill();
            it = dropIns_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- ink forwards ----

bool DrawCanvas::HasInk() const {
    return inkPool->HasInk();
}
bool DrawCanvas::GetCanAutoFillInk() const {
    return inkPool->GetCanAutoFillInk();
}
bool DrawCanvas::CanAutoDraw() const {
    IFillInkStrategy* s = m_FillInkStrategy.tryGet();
    return s && s->GetCanAutoDraw();
}
bool DrawCanvas::CanAlwaysDraw() const {
    IFillInkStrategy* s = m_FillInkStrategy.tryGet();
    return s && s->GetAlwaysDraw();
}
bool DrawCanvas::CanHideUI() const {
    // True once the pool is empty and cannot refill itself; one of the two is not enough.
    return inkPool->capacity <= 0 && !inkPool->canAutoFillInk;
}
float DrawCanvas::GetInkPoolValue() const {
    return inkPool->GetInkPoolValue();
}
float DrawCanvas::GetInkPoolMax() const {
    return inkPool->GetInkPoolMax();
}
bool DrawCanvas::GetCapacityIsCapacityMax() const {
    return inkPool->GetCapacityIsCapacityMax();
}
void DrawCanvas::SetInkPoolMax(int32_t value) {
    inkPool->SetInkPoolMax(value);
}
void DrawCanvas::FillUp() {
    inkPool->FillUp();
}
int DrawCanvas::SetConsumeInkEvent(std::function<void()> callback) {
    return inkPool->AddRefreshCallback(std::move(callback));
}
int DrawCanvas::SetPunchInkEvent(std::function<void()> callback) {
    return inkPool->AddPunchCallback(std::move(callback));
}

// ---- present, called by nothing ----

void DrawCanvas::UniformGenerateOne(qf::Vector3 position) {
    drawPoss.push_back(position);
}
void DrawCanvas::SetLastGeneratePos(qf::Vector3 position) {
    lastGeneratePos = position;
}
void DrawCanvas::SetGenerateSoldierSpace(float space) {
    _space = space;
}
void DrawCanvas::SetInkPoolValue(int32_t value) {
    inkPool->SetInkPoolValue(static_cast<float>(value));
}
void DrawCanvas::ExcuteFillInk() {
    inkPool->ExcuteFillInk();
}

// Tells how many queued positions the ink can pay for, without spending it. With 10 ink, a cost of
// 3 and 5 queued, 10 is not above 15, so floor(10 / 3) gives 3. A cost of zero or less returns the
// whole queue and avoids the division.
int32_t DrawCanvas::CanProduceNum() const {
    auto count = static_cast<int32_t>(soldierPoss.size());
    IInkConsumer* consumer = TemplatePrototype::Get<IInkConsumer>(prefab);
    float cost = consumer ? consumer->GetConsumeInk(group) : 0.0f;
    float value = inkPool->capacity;
    if (!(cost > 0) || value > cost * static_cast<float>(count)) return count;
    float n = std::floor(value / cost);
    return n <= 0 ? 0 : static_cast<int32_t>(std::min(n, static_cast<float>(count)));
}

// Gives the length of the queued line up to the last unit that can be paid for. Starting with
// _accumuSpace empty, points at 0, 2, 5 and 9 give the sums 2, 5 and 9; three affordable units
// span two gaps, so the result is 5. With fewer than two affordable units it is 0.
float DrawCanvas::ProduceSpace() {
    float sum = 0;
    for (size_t i = 1; i < soldierPoss.size(); ++i) {
        sum += qf::Vector3::Distance(soldierPoss[i - 1], soldierPoss[i]);
        _accumuSpace.push_back(sum);
    }
    int32_t k = CanProduceNum() - 1;
    if (k <= 0 || _accumuSpace.empty()) return 0;
    return _accumuSpace[static_cast<size_t>(std::min<int32_t>(k, static_cast<int32_t>(_accumuSpace.size()))) - 1];
}
