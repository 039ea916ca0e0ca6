/*
 * Holds the integer keys that tie a step to its place in the tutorial: UserGuideManager adds steps
 * under them and tests earlier ones with HasShown to decide what may follow. The numbers do not
 * give the playing order; 首次战斗画线 is 102 yet waits for 104. Each value must stay unique.
 */
#pragma once
// The tutorial's step ids by name. The new-unit steps are 首次在战斗中展示新解锁的兵种 + the DrawItem value.
class GuideId {
public:
    GuideId() = delete;
    static constexpr int 对白1 = 10101;
    static constexpr int 首次启动点击战斗 = 101;
    static constexpr int 首次战斗墨水提示 = 103;
    static constexpr int 首次战斗摧毁老家提示 = 104;
    static constexpr int 首次战斗画线 = 102;
    static constexpr int 对白2 = 30001;
    static constexpr int 再次提示战斗 = 300;
    static constexpr int 提示障碍物 = 310;
    static constexpr int 提示画线阵型 = 320;
    static constexpr int 对白3 = 40001;
    static constexpr int 引导士兵升级_士兵入口 = 400;
    static constexpr int 引导士兵升级_点击卡牌 = 4001;
    static constexpr int 引导士兵升级_点击信息 = 4002;
    static constexpr int 引导士兵升级_点击金币升级 = 4003;
    static constexpr int 引导士兵升级_关闭详情 = 4004;
    static constexpr int 引导士兵升级_返回大厅 = 4005;
    static constexpr int 引导士兵升级_点击战斗 = 4006;
    static constexpr int 对白4 = 50001;
    static constexpr int 引导弓箭手解锁_碎片弹窗点击继续 = 5000;
    static constexpr int 引导弓箭手解锁_士兵入口 = 500;
    static constexpr int 引导弓箭手解锁_点击卡牌 = 5001;
    static constexpr int 引导弓箭手解锁_点击解锁 = 5002;
    static constexpr int 引导弓箭手解锁_关闭详情 = 5003;
    static constexpr int 引导弓箭手解锁_再次点击卡牌 = 5004;
    static constexpr int 引导弓箭手解锁_上阵 = 5005;
    static constexpr int 引导弓箭手解锁_返回大厅 = 5006;
    static constexpr int 引导弓箭手解锁_点击战斗 = 5007;
    static constexpr int 对白5 = 60001;
    static constexpr int 英雄提示_碎片弹窗点击继续 = 6000;
    static constexpr int 英雄提示_英雄入口 = 600;
    static constexpr int 英雄提示_点击招募 = 6001;
    static constexpr int 英雄提示_点击出战 = 6002;
    static constexpr int 英雄提示_返回大厅 = 6003;
    static constexpr int 英雄提示_战斗 = 6004;
    static constexpr int 英雄提示_将武将拖入战场 = 6005;
    static constexpr int 英雄提示_技能提示 = 6006;
    static constexpr int 商店解锁_点击商店入口 = 7500;
    static constexpr int 商店解锁_点击高级士兵宝箱 = 7501;
    // Base of a range: an item of value 5 gets step 205. DrawItem values have to stay below 100,
    // as 100 would give 300, the id of 再次提示战斗.
    static constexpr int 首次在战斗中展示新解锁的兵种 = 200;
};
