"""The highway missions, in the order of "SelectedMissionLevel": the one table both the highway kit (its
goals and targets, in "HighWaySunny") and the menu's mission browser (its texts) read.

A row: the kit's goal (a HighwayGoal name) and target, then what the browser shows: mission text,
type, target and track.
"""
from collections import namedtuple

Mission = namedtuple("Mission", "goal target text kind shown track")

MISSIONS = [Mission(*m) for m in [
    ("Distance", 1, "Warm up on the coast road", "DISTANCE", "DRIVE 1 KM", "TRACK 1"),
    ("NearMiss", 5, "Brush past five cars without a scratch", "NEAR MISS", "5 NEAR MISSES", "TRACK 1"),
    ("Coins", 15, "Sweep the coins off the lanes", "COINS", "COLLECT 15 COINS", "TRACK 2"),
    ("HighSpeed", 20, "Keep the needle above 100", "HIGH SPEED", "20 S ABOVE 100 KM/H", "TRACK 2"),
    ("Opposite", 15, "Take the wrong side for a while", "WRONG WAY", "15 S IN THE ONCOMING LANES", "TRACK 3"),
    ("Score", 5000, "Put five thousand on the board", "SCORE", "SCORE 5000", "TRACK 3"),
    ("Destroy", 3, "Clear the road with your guns", "GUNS", "SHOOT 3 CARS", "TRACK 4"),
    ("Distance", 3, "The long haul to the lighthouse", "DISTANCE", "DRIVE 3 KM", "TRACK 4"),
    ("NearMiss", 15, "Thread the evening rush", "NEAR MISS", "15 NEAR MISSES", "TRACK 5"),
    ("Score", 15000, "The sunny highway record", "SCORE", "SCORE 15000", "TRACK 5"),
]]
REWARD_TEXT = "500 COINS"  # every finished run pays the same flat reward into the wallet

# The road and its traffic. Every lane carries cars: the left two towards the player on a two-way
# road, the right two its way, both faster than the car's slowest, so braking to a crawl is caught
# from behind, and slower than its top speed, so the gas alone runs into the back of them. The road
# fills as the run goes on: START_CARS at first and CARS_PER_KM more each kilometre, up to the pool.
LANES = [-5.25, -1.75, 1.75, 5.25]  # left to right
LANE_KMH = [80, 70, 110, 95]
TRAFFIC_CARS = 80
START_CARS = 20
CARS_PER_KM = 15
# The player's car: where it settles with no pedal, the least the brake holds it to, its top speed
# on the gas and on nitro (km/h).
CRUISE_KMH, MIN_KMH, MAX_KMH, NITRO_KMH = 90, 70, 160, 220

# The kit's money multipliers: per km, per near miss, per second above the high speed, per second in
# the oncoming lanes.
MULTIPLIERS = {"mD": 100, "mN": 20, "mH": 5, "mO": 10}
