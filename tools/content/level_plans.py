"""The level plans: one Plan per level, in the order the player meets them.

Lanes: 0 left, 1 centre, 2 right. Obstacle types: CUBE2X1 (a low wall one lane wide),
CUBE2X1_LR / CUBE2X1_RL (the same wall sliding left from lane 2 / right from lane 0),
CUBE1X2 (a deep block), CUBE1X2_LMR (a block swinging left-middle-right from lane 1),
CYLINDER (a spinning drum). Gate texts: "+N", "xN", "-N", "/N".

Every level after the tutorial is a run of phrases: collect stones, choose a gate (a good
and a bad one side by side), dodge a wall, with coins, gold bars and keys as the extras
that tempt the player off the safe line. Difficulty rises with length, with walls that
cover two lanes or move, with rewards behind walls, and with choices where both gates
cost something and the player must pick the smaller loss.
"""
from levels import (BEAT_GAP, Plan, stones, coins, gold, key, pair, gates, gate, slide, wall, gap, together,
                    CUBE2X1, CUBE2X1_LR, CUBE2X1_RL, CUBE1X2, CUBE1X2_LMR, CYLINDER)

# Which levels go into which packed file, in catalogue order.
FILES = [("LevelData_1_20.json", (1, 20)), ("LevelData_21_40.json", (21, 40))]


# ---- phrases the later levels are built from ---------------------------------------


def fork(n, lanes=(0, 2)):
    """Stones on several lanes at once: take one side."""
    return together(*(stones(l, n) for l in lanes))


def zigzag(lanes, n=2):
    """Short stone strips that pull the truck from lane to lane."""
    return [stones(l, n) for l in lanes]


def beside(wall_type, wall_lane, stone_lanes, n=3):
    """A wall with stones on the lanes around it."""
    return together(wall(wall_type, wall_lane), *(stones(l, n) for l in stone_lanes))


def guarded_gold(wall_type, lane):
    """A gold bar just past a wall on the same lane: swerve out and back in."""
    return together(wall(wall_type, lane), (4.5, gold(lane)))


def guarded_coins(wall_type, lane):
    """A few coins just past a wall on the same lane."""
    return together(wall(wall_type, lane), (4.5, coins(lane, 3)))


def guarded_key(wall_type, lane):
    return together(wall(wall_type, lane), (4.5, key(lane)))


def slalom(wall_type, lane_sets, spacing=10):
    """Walls that close different lanes one after another, `spacing` units apart."""
    out = []
    for i, lanes in enumerate(lane_sets):
        if i:
            out.append(gap(spacing - BEAT_GAP))
        out.append(wall(wall_type, *lanes))
    return out


def coin_run(lane, n=6):
    return coins(lane, n)


PLANS = [
    # 1 - the tutorial: drive straight into stones, catch the coins, one easy gate,
    # one wall to steer around.
    Plan(1, mode=-1, boosters=[], road="calm", note="tutorial", beats=[
        stones(1, 3),
        coins(1, 5),
        together(stones(0, 2), stones(2, 2)),
        gate(1, "x2"),
        gap(6),  # a learner needs time to see the wall after the gate
        wall(CUBE2X1, 1),
        together(stones(0, 2), stones(2, 2)),
        coins(1, 4),
    ]),

    # 2 - the first real choice: a good and a bad gate; a key in plain sight.
    Plan(2, road="calm", note="first choice, key 1", beats=[
        stones(1, 4),
        together(coins(0, 5), coins(2, 5)),
        pair("+10", "-10", "R"),
        beside(CUBE2X1, 1, (0, 2), 2),
        key(1),
        stones(0, 3),
        stones(2, 3),
        pair("+30", "-5"),
        wall(CUBE2X1, 0, 1),
        coin_run(2, 6),
    ]),

    # 3 - deep blocks and the first gold bar.
    Plan(3, road="calm", note="deep blocks, gold, key 2", beats=[
        together(stones(0, 3), stones(1, 3)),
        coins(1, 5),
        pair("x2", "-10"),
        wall(CUBE1X2, 1),
        fork(3),
        key(2),
        pair("+20", "-20"),
        together(wall(CUBE1X2, 0), wall(CUBE1X2, 2)),
        gold(1),
        stones(1, 4),
        coin_run(1, 5),
    ]),

    # 4 - a gate that slides away: chase it.
    Plan(4, road="waves", note="sliding gate, key 3", beats=[
        *zigzag((1, 0, 2), 3),
        slide("+15", "L"),
        wall(CUBE2X1, 2),
        key(0),
        together(stones(1, 4), coins(0, 5)),
        pair("+40", "-15"),
        together(wall(CUBE2X1, 0), wall(CUBE1X2, 2)),
        stones(1, 3),
        coin_run(1, 5),
    ]),

    # 5 - generated road; the spinning drum; a spare key for a player who missed one.
    Plan(5, generated=True, note="drum, spare key", beats=[
        together(stones(0, 2), stones(1, 2), stones(2, 2)),
        pair("+15", "-10"),
        wall(CYLINDER, 1),
        fork(3),
        key(1),
        gates(l0="x2", l1="-20", l2="+10"),
        together(wall(CYLINDER, 0), wall(CUBE2X1, 2)),
        coins(0, 3),
        stones(1, 4),
        coin_run(1, 6),
    ]),

    # 6 - a wall that slides in from the right.
    Plan(6, road="curvy", note="sliding wall", beats=[
        stones(1, 4),
        fork(2),
        pair("+20", "-15"),
        wall(CUBE2X1_LR, 2),
        together(stones(0, 3), coins(1, 5)),
        gold(2),
        pair("+30", "-20"),
        beside(CUBE1X2, 1, (0, 2), 3),
        wall(CUBE2X1_LR, 2),
        coin_run(0, 6),
        stones(1, 3),
    ]),

    # 7 - the first division: a gate that halves the cargo.
    Plan(7, road="calm", note="division", beats=[
        fork(3, (0, 1)),
        stones(2, 3),
        pair("+20", "/2"),
        wall(CUBE2X1, 1, 2),
        together(stones(0, 3), coins(2, 5)),
        guarded_coins(CUBE2X1, 1),
        fork(3),
        pair("+30", "/2"),
        together(wall(CYLINDER, 1)),
        key(1),
        stones(1, 4),
        coin_run(2, 5),
    ]),

    # 8 - things move the other way: a wall from the left, a gate sliding right.
    Plan(8, road="curvy", note="slides from the left", beats=[
        *zigzag((0, 1, 2), 3),
        slide("+30", "R"),
        wall(CUBE2X1_RL, 0),
        together(stones(1, 3), stones(2, 3)),
        coins(1, 6),
        pair("+25", "-25"),
        wall(CUBE2X1_RL, 0),
        gap(4),
        wall(CUBE2X1, 1, 2),
        together(stones(0, 4), coins(2, 5)),
        coins(1, 3),
        stones(1, 3),
    ]),

    # 9 - generated road; the block that swings across the middle.
    Plan(9, generated=True, note="swinging block", beats=[
        fork(3),
        stones(1, 3),
        pair("x2", "-30"),
        wall(CUBE1X2_LMR, 1),
        together(stones(0, 3), stones(2, 3)),
        guarded_key(CUBE2X1, 2),
        gates(l0="+30", l1="-10", l2="/2"),
        wall(CUBE1X2_LMR, 1),
        together(coins(0, 5), coins(2, 5)),
        beside(CUBE2X1, 1, (0, 2), 3),
        gold(1),
    ]),

    # 10 - a longer ride through everything so far, into a flat run-up.
    Plan(10, road="waves", runup=2, note="review", beats=[
        stones(1, 4),
        *zigzag((0, 2), 3),
        pair("+20", "-20"),
        wall(CUBE2X1, 0, 1),
        together(stones(2, 3), coins(1, 5)),
        slide("+15", "L"),
        wall(CUBE2X1_RL, 0),
        fork(3),
        guarded_coins(CUBE1X2, 1),
        pair("+40", "/2"),
        wall(CYLINDER, 1),
        together(stones(0, 3), stones(2, 3)),
        key(1),
        gates(l0="-20", l1="+30", l2="/3"),
        wall(CUBE1X2_LMR, 1),
        coin_run(1, 6),
    ]),
]


def phrase(collect, choice, dodge, extra=()):
    """collect -> choose a gate -> dodge, then the extras."""
    out = []
    for part in (collect, choice, dodge, extra):
        out += part if isinstance(part, list) else [part] if part else []
    return out


PLANS += [
    # 11 - walls across two lanes, one after the other: pick the free lane in time.
    Plan(11, road="curvy", note="two-lane walls", beats=[
        *phrase(stones(1, 4), pair("+20", "-20"), slalom(CUBE2X1, [(0, 1), (1, 2)], 14)),
        *phrase(fork(3), pair("x2", "-25"), beside(CUBE1X2, 1, (0, 2), 2), coin_run(1, 6)),
        *phrase(zigzag((2, 1, 0), 2), gates(l0="+15", l2="-15"), slalom(CUBE2X1, [(1, 2), (0, 1)], 14),
                key(2)),
        coin_run(0, 6),
    ]),

    # 12 - the smaller loss: sometimes both gates cost stones.
    Plan(12, road="calm", note="lesser evil", beats=[
        *phrase(fork(4, (0, 1)), pair("+30", "-10"), wall(CUBE2X1, 0, 1), coin_run(2, 6)),
        *phrase(stones(2, 3), pair("-10", "/2", "L"), wall(CYLINDER, 1), guarded_gold(CUBE2X1, 0)),
        *phrase(fork(3), pair("x2", "+20"), slalom(CUBE1X2, [(1,), (0, 2)], 10)),
        stones(1, 3),
        coin_run(1, 6),
    ]),

    # 13 - generated road, drums on every lane in turn.
    Plan(13, generated=True, note="drum slalom", beats=[
        *phrase(stones(1, 3), pair("+25", "-20"), slalom(CYLINDER, [(0,), (1,), (2,)], 9)),
        *phrase(fork(3, (0, 1)), slide("x2", "L"), beside(CUBE2X1, 2, (0, 1), 2), coin_run(2, 6)),
        *phrase(zigzag((0, 2), 3), gates(l0="-30", l1="+20", l2="/2"), slalom(CYLINDER, [(2,), (0,)], 10),
                key(1)),
        coin_run(1, 5),
    ]),

    # 14 - coins on the risky line.
    Plan(14, road="waves", note="coins between walls", beats=[
        *phrase(stones(1, 4), pair("+25", "-25"), beside(CUBE2X1, 1, (0, 2), 2)),
        together(coins(1, 8), (3, wall(CUBE2X1, 0)), (8, wall(CUBE2X1, 2))),
        *phrase(fork(3), pair("x2", "-30"), wall(CUBE2X1_LR, 2), guarded_gold(CUBE1X2, 1)),
        *phrase(zigzag((0, 1), 3), pair("+20", "/2"), slalom(CUBE2X1, [(0, 1), (1, 2)], 13)),
        coin_run(0, 6),
    ]),

    # 15 - everything slides: chase the gate, time the walls.
    Plan(15, road="curvy", note="sliders", beats=[
        *phrase(fork(3, (1, 2)), slide("+30", "R"), wall(CUBE2X1_RL, 0), coin_run(1, 6)),
        *phrase(stones(0, 3), pair("x2", "-20"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE2X1, 0, 1)]),
        *phrase(zigzag((2, 1), 3), slide("+25", "L"), wall(CUBE1X2_LMR, 1), key(0)),
        stones(1, 3),
        coin_run(2, 6),
    ]),

    # 16 - three gates abreast.
    Plan(16, road="calm", note="three-way gates", beats=[
        *phrase(stones(1, 4), gates(l0="-20", l1="+20", l2="x2"), beside(CUBE1X2, 1, (0, 2), 2)),
        *phrase(fork(3, (0, 2)), gates(l0="+40", l1="/2", l2="-40"), slalom(CUBE2X1, [(1, 2), (0, 1)], 13),
                coin_run(0, 6)),
        *phrase(zigzag((1, 2), 3), gates(l0="+10", l1="-10", l2="+30"), wall(CYLINDER, 2),
                guarded_gold(CUBE2X1, 1)),
        coin_run(1, 6),
    ]),

    # 17 - long zigzags that pull the truck across the road.
    Plan(17, road="twisty", note="zigzags", beats=[
        *phrase(zigzag((0, 1, 2, 1, 0), 2), pair("+30", "-30"), wall(CUBE2X1, 1, 2)),
        *phrase(zigzag((2, 1, 0), 2), pair("+40", "/2"), [wall(CUBE1X2_LMR, 1), gap(2), wall(CUBE2X1, 0)]),
        coin_run(2, 6),
        *phrase(zigzag((1, 2, 1, 0), 2), gates(l0="-25", l2="+25"), slalom(CYLINDER, [(0,), (2,)], 10),
                key(1)),
        coin_run(0, 6),
    ]),

    # 18 - generated road; a key behind a wall.
    Plan(18, generated=True, note="guarded key", beats=[
        *phrase(fork(4), pair("+30", "-20"), wall(CUBE2X1_LR, 2), coin_run(1, 6)),
        *phrase(stones(1, 3), pair("x2", "-40"), guarded_key(CUBE1X2, 0)),
        *phrase(zigzag((2, 0), 3), slide("+20", "R"), slalom(CUBE2X1, [(0, 1), (1, 2)], 14)),
        stones(0, 3),
        coin_run(0, 6),
    ]),

    # 19 - walls that move and walls that don't, close together.
    Plan(19, road="waves", note="mixed walls", beats=[
        *phrase(stones(1, 4), pair("+25", "-25"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2, 1, 2)]),
        *phrase(fork(3, (0, 1)), pair("x2", "/2"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE2X1, 0, 1)],
                coin_run(2, 6)),
        *phrase(zigzag((2, 1), 3), gates(l0="-20", l1="+40", l2="-20"), wall(CUBE1X2_LMR, 1),
                guarded_gold(CUBE2X1, 2)),
        stones(1, 3),
        coin_run(1, 6),
    ]),

    # 20 - a long review ride into a flat run-up.
    Plan(20, road="curvy", runup=2, note="review", beats=[
        *phrase(stones(1, 4), pair("+25", "-20"), slalom(CUBE2X1, [(0, 1), (1, 2)], 14)),
        *phrase(fork(3), slide("+40", "L"), beside(CYLINDER, 1, (0, 2), 2), coin_run(1, 6)),
        *phrase(zigzag((0, 1, 2), 2), pair("+30", "/2"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2, 2)],
                key(1)),
        *phrase(fork(3, (0, 1)), gates(l0="-30", l1="+50", l2="-10"), wall(CUBE1X2_LMR, 1),
                guarded_coins(CUBE2X1, 0)),
        coin_run(2, 6),
    ]),
]

PLANS += [
    # 21 - the second half opens with a wall gauntlet.
    Plan(21, road="waves", note="gauntlet", beats=[
        *phrase(stones(1, 4), pair("+30", "-30"), slalom(CUBE2X1, [(0, 1), (1, 2), (0, 1)], 13)),
        *phrase(fork(3), pair("+50", "-20"), beside(CUBE1X2, 1, (0, 2), 2), coin_run(1, 6)),
        *phrase(zigzag((2, 1, 0), 2), pair("+30", "/2"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2, 1, 2)],
                guarded_gold(CUBE2X1, 0)),
        *phrase(fork(3, (1, 2)), gates(l0="-40", l1="+20", l2="-10"), wall(CUBE1X2_LMR, 1)),
        coin_run(2, 6),
    ]),

    # 22 - chase two sliding gates.
    Plan(22, road="curvy", note="double chase", beats=[
        *phrase(fork(3, (0, 1)), slide("+30", "L"), wall(CUBE2X1, 0, 1), coin_run(2, 6)),
        *phrase(stones(2, 3), slide("x2", "R"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE2X1, 0)]),
        *phrase(zigzag((1, 0, 1), 2), pair("+40", "-40"), slalom(CYLINDER, [(1,), (0,), (2,)], 9), key(1)),
        *phrase(stones(1, 3), pair("+20", "/2"), wall(CUBE1X2, 0, 2)),
        coin_run(1, 6),
    ]),

    # 23 - both gates hurt, more than once.
    Plan(23, road="calm", note="smaller losses", beats=[
        *phrase(fork(4, (0, 1)), pair("x2", "-30"), wall(CUBE2X1, 1, 2), coin_run(0, 6)),
        *phrase(stones(2, 3), pair("-20", "/2"), beside(CYLINDER, 1, (0, 2), 2)),
        *phrase(zigzag((0, 1), 3), gates(l0="-10", l1="/3", l2="-40"), slalom(CUBE1X2, [(0, 1), (2,)], 12),
                guarded_gold(CUBE2X1, 1)),
        *phrase(fork(3), pair("+40", "-10"), wall(CUBE2X1_LR, 2)),
        stones(1, 3),
        coin_run(1, 6),
    ]),

    # 24 - generated road, the swinging block three times.
    Plan(24, generated=True, note="swinging blocks", beats=[
        *phrase(stones(1, 4), pair("+30", "-20"), [wall(CUBE1X2_LMR, 1), gap(6), wall(CUBE2X1, 0)]),
        *phrase(fork(3), pair("x2", "/2"), wall(CUBE1X2_LMR, 1), coin_run(0, 6)),
        *phrase(zigzag((2, 1, 0), 2), gates(l0="+30", l1="-30", l2="+10"),
                [wall(CUBE2X1, 1, 2), gap(6), wall(CUBE1X2_LMR, 1)], key(0)),
        stones(1, 3),
        coin_run(2, 6),
    ]),

    # 25 - coins threaded between walls on the middle lane.
    Plan(25, road="twisty", note="coin thread", beats=[
        *phrase(fork(3), pair("+30", "-30"), beside(CUBE2X1, 1, (0, 2), 2)),
        together(coins(1, 10), (3, wall(CUBE2X1, 0)), (7.5, wall(CUBE2X1, 2)), (12, wall(CUBE2X1, 0))),
        *phrase(stones(1, 4), pair("x2", "-40"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE2X1, 1, 2)],
                guarded_gold(CUBE1X2, 0)),
        *phrase(zigzag((1, 2, 1), 2), gates(l0="/2", l1="+20", l2="-20"), slalom(CYLINDER, [(1,), (2,)], 10)),
        coin_run(0, 6),
    ]),

    # 26 - sliders from both sides.
    Plan(26, road="curvy", note="sliders both ways", beats=[
        *phrase(stones(1, 4), slide("+30", "R"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE2X1_RL, 0)]),
        *phrase(fork(3, (0, 2)), pair("+50", "-30"), beside(CUBE1X2, 1, (0, 2), 2), coin_run(1, 6)),
        *phrase(zigzag((0, 1, 2), 2), slide("+40", "L"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2_LMR, 1)],
                key(2)),
        *phrase(stones(1, 3), pair("+20", "/2"), wall(CUBE2X1_LR, 2)),
        coin_run(0, 6),
    ]),

    # 27 - a long slalom of deep blocks.
    Plan(27, road="waves", note="deep slalom", beats=[
        *phrase(fork(4), pair("+30", "-20"), slalom(CUBE1X2, [(0, 1), (1, 2), (0, 1), (1, 2)], 13)),
        coin_run(0, 6),
        *phrase(zigzag((2, 1), 3), pair("+50", "-40"), beside(CYLINDER, 1, (0, 2), 2), guarded_gold(CUBE2X1, 2)),
        *phrase(fork(3, (0, 1)), gates(l0="-30", l1="+30", l2="/2"), slalom(CUBE1X2, [(2,), (0, 1)], 12)),
        stones(2, 3),
        coin_run(2, 6),
    ]),

    # 28 - keys and gold both behind walls.
    Plan(28, road="calm", note="guarded treasure", beats=[
        *phrase(stones(1, 4), pair("+30", "-30"), guarded_key(CUBE2X1, 1)),
        *phrase(fork(3), pair("x2", "/2"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE1X2, 0, 1)], coin_run(2, 6)),
        *phrase(zigzag((0, 1, 2), 2), gates(l0="+20", l1="-20", l2="+40"), guarded_coins(CUBE1X2, 2)),
        *phrase(fork(3, (0, 1)), pair("+30", "-40"), slalom(CUBE2X1, [(0, 1), (1, 2)], 13)),
        coin_run(0, 6),
    ]),

    # 29 - generated road, quick drums.
    Plan(29, generated=True, note="drum rush", beats=[
        *phrase(fork(3), pair("+30", "-30"), slalom(CYLINDER, [(0,), (1,), (2,), (1,)], 9)),
        *phrase(stones(1, 4), pair("x2", "-40"), beside(CYLINDER, 1, (0, 2), 2), coin_run(1, 6)),
        *phrase(zigzag((2, 0), 3), gates(l0="+30", l1="/2", l2="-30"), slalom(CYLINDER, [(0, 2), (1,)], 10),
                key(1)),
        *phrase(fork(3, (1, 2)), pair("+20", "-20"), wall(CUBE2X1, 0, 1)),
        coin_run(2, 6),
    ]),

    # 30 - milestone: a long ride through every kind of wall, into a flat run-up.
    Plan(30, road="curvy", runup=2, note="milestone", beats=[
        *phrase(stones(1, 4), pair("+30", "-30"), slalom(CUBE2X1, [(0, 1), (1, 2)], 13)),
        *phrase(fork(3), slide("+50", "R"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2, 1, 2)], coin_run(0, 6)),
        *phrase(zigzag((1, 2, 1), 2), pair("+30", "/2"), [wall(CUBE2X1_LR, 2), gap(4), wall(CYLINDER, 0)],
                guarded_gold(CUBE2X1, 1)),
        *phrase(fork(3, (0, 2)), gates(l0="-20", l1="+40", l2="-40"), wall(CUBE1X2_LMR, 1)),
        *phrase(stones(1, 3), pair("+20", "-20"), slalom(CUBE1X2, [(0,), (1, 2)], 12), key(0)),
        coin_run(0, 6),
    ]),
]

PLANS += [
    # 31 - stones only on the lanes beside the walls.
    Plan(31, road="twisty", note="stones beside walls", beats=[
        stones(1, 3),
        coins(1, 4),
        *phrase(beside(CUBE2X1, 1, (0, 2), 3), pair("+30", "-30"), beside(CUBE1X2, 0, (1, 2), 2)),
        *phrase(beside(CUBE2X1, 2, (0, 1), 3), pair("+50", "-40"), beside(CYLINDER, 1, (0, 2), 2),
                coin_run(1, 6)),
        *phrase(zigzag((2, 1, 0), 2), gates(l0="+30", l1="/2", l2="-20"),
                [wall(CUBE1X2_LMR, 1), gap(6), wall(CUBE2X1, 1, 2)], guarded_coins(CUBE2X1, 0)),
        *phrase(fork(3), pair("+20", "/2"), slalom(CUBE2X1, [(1, 2), (0, 1)], 13)),
        coin_run(2, 6),
    ]),

    # 32 - three sliding gates: the good one always moves.
    Plan(32, road="curvy", note="moving targets", beats=[
        *phrase(stones(1, 4), slide("+30", "L"), wall(CUBE2X1, 1, 2), coin_run(0, 6)),
        *phrase(fork(3, (1, 2)), slide("x2", "R"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE1X2, 0)]),
        *phrase(zigzag((0, 1, 2), 2), slide("+40", "L"), slalom(CYLINDER, [(2,), (1,), (0,)], 9), key(1)),
        *phrase(fork(3), pair("+20", "-40"), beside(CUBE1X2, 1, (0, 2), 2)),
        coin_run(1, 6),
    ]),

    # 33 - generated road; a key in the middle of a gauntlet.
    Plan(33, generated=True, note="gauntlet key", beats=[
        *phrase(fork(4), pair("+30", "-30"), slalom(CUBE2X1, [(0, 1), (1, 2)], 13)),
        *phrase(stones(1, 4), pair("x2", "/2"), guarded_key(CUBE1X2, 1), coin_run(0, 6)),
        *phrase(zigzag((2, 1, 0), 2), gates(l0="-30", l1="+30", l2="-10"),
                slalom(CUBE1X2, [(0, 1), (2,), (0, 1)], 12)),
        *phrase(fork(3, (1, 2)), pair("+20", "-20"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE2X1, 1, 2)],
                guarded_gold(CUBE2X1, 0)),
        coin_run(2, 6),
    ]),

    # 34 - every choice costs something; keep the losses small.
    Plan(34, road="waves", note="all losses", beats=[
        *phrase(fork(4, (0, 1)), pair("x2", "-20"), wall(CUBE2X1, 0, 1), coin_run(2, 6)),
        *phrase(stones(2, 3), pair("-30", "/2"), slalom(CYLINDER, [(2,), (0,)], 10)),
        *phrase(fork(3), gates(l0="-10", l1="/3", l2="-50"), beside(CUBE1X2, 1, (0, 2), 2)),
        *phrase(zigzag((0, 1, 2), 2), pair("+30", "/2"), [wall(CUBE1X2_LMR, 1), gap(6), wall(CUBE2X1, 0, 1)],
                guarded_coins(CUBE1X2, 2)),
        *phrase(stones(1, 3), pair("+20", "-20"), wall(CUBE2X1_LR, 2)),
        coin_run(0, 6),
    ]),

    # 35 - long zigzags between walls.
    Plan(35, road="twisty", note="weave", beats=[
        *phrase(zigzag((0, 1, 2), 2), pair("+30", "-30"), slalom(CUBE2X1, [(1, 2), (0, 1), (1, 2)], 13)),
        *phrase(zigzag((2, 1, 0), 2), pair("+60", "-40"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2_LMR, 1)],
                coin_run(2, 6)),
        *phrase(zigzag((1, 0, 1, 2), 2), gates(l0="+20", l1="-20", l2="/2"), beside(CYLINDER, 1, (0, 2), 2),
                key(1)),
        *phrase(fork(3), pair("+30", "/2"), slalom(CUBE1X2, [(0, 1), (1, 2)], 13)),
        coin_run(0, 6),
    ]),

    # 36 - gold on the hard line, twice.
    Plan(36, road="curvy", note="gold line", beats=[
        *phrase(stones(1, 4), pair("+30", "-30"), guarded_gold(CUBE2X1, 1)),
        *phrase(fork(3), pair("+50", "/2"), slalom(CUBE2X1, [(0, 1), (1, 2), (0, 1)], 13), coin_run(2, 6)),
        *phrase(zigzag((2, 1), 3), gates(l0="-40", l1="+30", l2="-10"),
                [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE1X2, 0, 1)]),
        *phrase(fork(3, (0, 1)), slide("+30", "L"), guarded_gold(CUBE1X2, 0)),
        *phrase(stones(2, 3), pair("+20", "-20"), wall(CUBE1X2_LMR, 1)),
        coin_run(1, 6),
    ]),

    # 37 - everything moves.
    Plan(37, road="waves", note="all moving", beats=[
        *phrase(stones(1, 4), slide("+30", "R"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE2X1_RL, 0)]),
        *phrase(fork(3), slide("x2", "L"), [wall(CUBE1X2_LMR, 1), gap(4), wall(CUBE2X1_RL, 0)], coin_run(1, 6)),
        *phrase(zigzag((0, 1, 2), 2), pair("+30", "-40"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE1X2_LMR, 1)],
                key(0)),
        *phrase(fork(3, (1, 2)), slide("+20", "R"), slalom(CYLINDER, [(0,), (1,), (2,)], 9)),
        coin_run(2, 6),
    ]),

    # 38 - generated road, long.
    Plan(38, generated=True, note="long road", beats=[
        *phrase(fork(4), pair("+30", "-30"), slalom(CUBE2X1, [(0, 1), (1, 2)], 13)),
        *phrase(stones(1, 4), pair("+50", "-40"), beside(CYLINDER, 1, (0, 2), 2), coin_run(0, 6)),
        *phrase(zigzag((0, 1, 2), 2), gates(l0="+30", l1="-30", l2="/2"),
                [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2, 1, 2)], guarded_coins(CUBE2X1, 0)),
        *phrase(fork(3, (0, 2)), pair("+20", "/2"), slalom(CUBE1X2, [(1,), (0, 2), (1,)], 12)),
        *phrase(stones(1, 3), slide("+30", "L"), wall(CUBE1X2_LMR, 1), key(2)),
        coin_run(1, 6),
    ]),

    # 39 - tight: every lane change counts.
    Plan(39, road="twisty", note="tight", beats=[
        *phrase(zigzag((1, 0, 1, 2), 2), pair("+30", "-40"), slalom(CUBE2X1, [(0, 1), (1, 2), (0, 1)], 12)),
        *phrase(beside(CUBE2X1, 1, (0, 2), 3), pair("+50", "/2"), slalom(CYLINDER, [(0,), (2,), (1,)], 9),
                coin_run(1, 6)),
        *phrase(zigzag((2, 1, 0), 2), gates(l0="-50", l1="+30", l2="-10"),
                [wall(CUBE1X2_LMR, 1), gap(6), wall(CUBE1X2, 0, 1)], guarded_gold(CUBE2X1, 2)),
        *phrase(fork(3), pair("+20", "/2"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE2X1_RL, 0)]),
        coin_run(0, 6),
    ]),

    # 40 - the last authored level: the longest ride, into a flat run-up.
    Plan(40, road="curvy", runup=2, note="finale", beats=[
        *phrase(stones(1, 4), pair("+30", "-30"), slalom(CUBE2X1, [(0, 1), (1, 2), (0, 1)], 13)),
        *phrase(fork(3), slide("+50", "L"), [wall(CUBE2X1_RL, 0), gap(4), wall(CUBE1X2, 1, 2)], coin_run(0, 6)),
        *phrase(zigzag((1, 2, 1), 2), gates(l0="+30", l1="/2", l2="-40"), beside(CYLINDER, 1, (0, 2), 2),
                guarded_gold(CUBE1X2, 1)),
        *phrase(fork(3, (1, 2)), slide("+30", "R"), [wall(CUBE2X1_LR, 2), gap(4), wall(CUBE1X2_LMR, 1)]),
        *phrase(zigzag((0, 1, 2), 2), pair("+20", "/2"), slalom(CUBE1X2, [(0,), (1, 2), (0, 1)], 12), key(0)),
        *phrase(stones(1, 3), gates(l0="-20", l1="+20", l2="-30"), wall(CYLINDER, 1)),
        coin_run(2, 6),
    ]),
]
