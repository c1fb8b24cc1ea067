#!/usr/bin/env python3
"""Writes data/scenario1.json, the readable source of the shipped world.

Deterministic: a fixed seed and the hand-written lists of world.py give the same file on every run.
Also writes data/scenario1.map.json beside it: the castles' places on a 1000 x 1600 map.
Usage: generate.py [--out PATH] [--skills PATH]
"""

import argparse
import json
import math
import os
import random
import sys

sys.dont_write_bytecode = True
import make_values  # noqa: E402
import world  # noqa: E402

SEED = 1352
ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CASTLE_COUNT = 55
MAP_W, MAP_H = 1000, 1600
ROAD_COST_LIMIT = 10

# Faces 1..43; these are the male ones, the rest are female.
MALE_FACES = [1, 2, 6, 8, 9, 10, 11, 13, 14, 18, 20, 21, 22, 23, 25, 26, 27, 30, 33, 34, 42]
FEMALE_FACES = [f for f in range(1, 44) if f not in MALE_FACES]

POST_NORMAL, POST_GUARDIAN = 1, 2
POST_GOV_COMMANDER, POST_MIL_COMMANDER = 3, 4
POST_GOV_MINISTER, POST_MIL_MINISTER, POST_DIPLO_MINISTER = 5, 6, 7
PAY = {0: 0, 1: 20, 2: 40, 3: 70, 4: 70, 5: 150, 6: 150, 7: 150, 8: 300}


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


class LayoutRejected(Exception):
    pass


class Builder:
    def __init__(self, skills_path, seed):
        self.rng = random.Random(seed)
        self.begin = world.SCENARIO["beginYear"]
        with open(skills_path, encoding="utf-8") as f:
            skills = json.load(f)["root"]
        self.normal_skills = [s["ID"] for s in skills if s["Type"] == "NORMAL"]
        self.officers = []
        self.used_names = set()
        self.male_pool = []
        self.female_pool = []
        self.reserved_names = set()

    # ---- geography -------------------------------------------------------------------------

    def place_castles(self):
        rng = self.rng
        pts = []
        min_d = 118
        while len(pts) < CASTLE_COUNT:
            p = (rng.randint(40, MAP_W - 40), rng.randint(40, MAP_H - 40))
            if all(math.dist(p, q) >= min_d for q in pts):
                pts.append(p)
            else:
                min_d = max(80, min_d - 0.05)
        # Number the castles from north-west to south-east so that neighbouring ids sit close.
        pts.sort(key=lambda p: (p[1] // 230, p[0]))
        self.pos = {i + 1: p for i, p in enumerate(pts)}

    def make_roads(self):
        ids = sorted(self.pos)
        dist = lambda a, b: math.dist(self.pos[a], self.pos[b])
        edges = set()
        # Spanning tree first (Prim), so that every castle is reachable whatever else is added.
        in_tree = {ids[0]}
        while len(in_tree) < len(ids):
            a, b = min(((a, b) for a in in_tree for b in ids if b not in in_tree),
                       key=lambda e: (dist(*e), e))
            edges.add((min(a, b), max(a, b)))
            in_tree.add(b)
        # Then the two nearest neighbours of every castle, unless the road would be very long.
        for a in ids:
            near = sorted((b for b in ids if b != a), key=lambda b: (dist(a, b), b))[:2]
            for b in near:
                if dist(a, b) < 260:
                    edges.add((min(a, b), max(a, b)))
        self.roads = []
        for n, (a, b) in enumerate(sorted(edges), start=1):
            cost = clamp(round(dist(a, b) / 55), 1, 8)
            self.roads.append({"pathwayID": n, "cost": cost, "castleID": a, "castleID2": b})
        self.adj = {i: [] for i in ids}
        for r in self.roads:
            self.adj[r["castleID"]].append((r["castleID2"], r["cost"]))
            self.adj[r["castleID2"]].append((r["castleID"], r["cost"]))

    def assign_nations(self):
        """Grows every nation from its capital along the roads until it holds its castles."""
        ids = sorted(self.pos)
        capitals = []
        # Far-apart capitals: farthest-point picking from a fixed start.
        capitals.append(ids[len(ids) // 2])
        while len(capitals) < len(world.NATIONS):
            best = max((i for i in ids if i not in capitals),
                       key=lambda i: (min(math.dist(self.pos[i], self.pos[c]) for c in capitals), -i))
            capitals.append(best)
        # Strong nations take the central capitals: sort capitals by distance to the map centre.
        centre = (MAP_W / 2, MAP_H / 2)
        capitals.sort(key=lambda c: (math.dist(self.pos[c], centre), c))
        owner = {}
        self.capital = {}
        targets = {}
        for n, (nat, cap) in enumerate(zip(world.NATIONS, capitals), start=1):
            owner[cap] = n
            self.capital[n] = cap
            targets[n] = nat[2]
        progress = True
        while progress:
            progress = False
            for n in range(1, len(world.NATIONS) + 1):
                held = [c for c, o in owner.items() if o == n]
                if len(held) >= targets[n]:
                    continue
                frontier = sorted({(cost + 0, b) for c in held for b, cost in self.adj[c] if b not in owner})
                if frontier:
                    owner[frontier[0][1]] = n
                    progress = True
        self.owner = {i: owner.get(i, 0) for i in ids}
        for n in range(1, len(world.NATIONS) + 1):
            if sum(1 for o in self.owner.values() if o == n) != targets[n]:
                raise LayoutRejected(f"nation {n} is hemmed in")

    def make_countries(self):
        ids = sorted(self.pos)
        k = len(world.COUNTRIES)
        seeds = [ids[0]]
        while len(seeds) < k:
            seeds.append(max((i for i in ids if i not in seeds),
                             key=lambda i: (min(math.dist(self.pos[i], self.pos[s]) for s in seeds), -i)))
        centres = [self.pos[s] for s in seeds]
        for _ in range(6):
            groups = {j: [] for j in range(k)}
            for i in ids:
                j = min(range(k), key=lambda j: (math.dist(self.pos[i], centres[j]), j))
                groups[j].append(i)
            centres = [
                (sum(self.pos[i][0] for i in g) / len(g), sum(self.pos[i][1] for i in g) / len(g))
                if g else centres[j]
                for j, g in sorted(groups.items())
            ]
        self.country_of = {}
        for j, g in groups.items():
            for i in g:
                self.country_of[i] = j + 1
        rng = self.rng
        # The west and the south are the coast.
        coast = [max(0.0, 1.0 - min(cx, MAP_H - cy) / 350.0) for cx, cy in centres]
        by_coast = sorted(range(k), key=lambda j: (-coast[j], j))
        name_of = {j: world.COUNTRIES[rank] for rank, j in enumerate(by_coast)}
        self.countries = []
        for j in range(k):
            self.countries.append({
                "countryID": j + 1,
                "name": name_of[j],
                "sea": clamp(int(coast[j] * 90) + rng.randint(0, 10), 0, 100),
                "mine": rng.randint(10, 90),
                "qualityOfSoldier": rng.randint(25, 90),
            })

    # ---- officers --------------------------------------------------------------------------

    def pick_name(self, female):
        rng = self.rng
        for _ in range(1000):
            pool = self.female_pool if female else self.male_pool
            if not pool:
                pool.extend(world.FEMALE_NAMES if female else world.MALE_NAMES)
                rng.shuffle(pool)
            first = pool.pop()
            family = rng.choice(world.FAMILY_NAMES)
            if (family, first) not in self.used_names:
                self.used_names.add((family, first))
                return family, first
        raise RuntimeError("ran out of names")

    def stat(self, mean, spread=14):
        return clamp(int(self.rng.gauss(mean, spread)), 5, 100)

    def add_officer(self, nation, castle, post, role, strength, age=None, years_left=None,
                    family=None, female=None, parent=0):
        rng = self.rng
        hid = len(self.officers) + 1
        if female is None:
            female = rng.random() < 0.22
        fam, first = self.pick_name(female)
        if family:
            fam = family
        if age is None:
            age = rng.randint(18, 62)
        born = self.begin - age
        if years_left is None:
            # Lifespans of 52 to 82 years, but never ending in the first two years.
            years_left = max(3, rng.randint(52, 82) - age)
        death = self.begin + years_left
        base = 38 + 5 * strength
        lead = {"ruler": 18, "minister": 14, "commander": 10, "guardian": 6}.get(role, 0)
        values = {k: self.stat(base + lead) for k in ("power", "diplomacy", "intellect", "economy")}
        if post == POST_GOV_MINISTER or post == POST_GOV_COMMANDER:
            values["economy"] = clamp(values["economy"] + 15, 0, 100)
        if post == POST_MIL_MINISTER or post == POST_MIL_COMMANDER:
            values["power"] = clamp(values["power"] + 15, 0, 100)
        if post == POST_DIPLO_MINISTER:
            values["diplomacy"] = clamp(values["diplomacy"] + 15, 0, 100)
        soldiers = {"ruler": 3000, "minister": 1800, "commander": 2400, "guardian": 1500}.get(role, 700)
        soldiers = clamp(int(soldiers * (0.7 + 0.12 * strength) * rng.uniform(0.7, 1.3)) // 10 * 10, 100, 10000)
        if nation == 0:
            soldiers = rng.randint(1, 6) * 100
        skill = rng.choice(self.normal_skills) if rng.random() < 0.3 or role == "ruler" else 0
        officer = {
            "humanID": hid,
            "masterID": nation,
            "factionID": 0,
            "parentID": parent,
            "familyName": fam,
            "firstName": first,
            "born": born,
            "death": death,
            "power": values["power"],
            "diplomacy": values["diplomacy"],
            "intellect": values["intellect"],
            "economy": values["economy"],
            "luck": rng.randint(5, 95),
            "goodAndEvil": rng.randint(10, 90),
            "militaryPower": soldiers,
            "life": rng.randint(6, 10) * 100,
            "equipment": rng.randint(0, 3),
            "equipmentLevel": clamp(int(rng.gauss(10 + 4 * strength, 6)), 1, 60),
            "allegiance": 100 if role == "ruler" else (0 if nation == 0 else rng.randint(60, 100)),
            "officialPay": PAY[8 if role == "ruler" else post],
            "money": rng.randint(2, 40) * 25 * (3 if role in ("ruler", "minister") else 1),
            "equipItem1": 0,
            "equipItem2": 0,
            "items": [],
            "state": 1,
            "post": post,
            "personality": rng.randint(0, 7),
            "skill": skill,
            "castleID": castle,
            "face": rng.choice(FEMALE_FACES if female else MALE_FACES),
        }
        self.officers.append(officer)
        return officer

    def make_officers(self):
        rng = self.rng
        self.nations = []
        self.castle_master = {}
        for n, (key, name, count, strength, ruler_age, ruler_left, fame, money) in enumerate(world.NATIONS, 1):
            cap = self.capital[n]
            held = sorted(c for c, o in self.owner.items() if o == n)
            if ruler_left is None:
                ruler_left = rng.randint(12, 30)
            ruler = self.add_officer(n, cap, POST_NORMAL, "ruler", strength, age=ruler_age,
                                     years_left=ruler_left, female=(key in ("thessary", "ysolde")))
            # An heir of the ruler's house, adult, at the capital.
            if ruler_age >= 40:
                self.add_officer(n, cap, POST_NORMAL, "normal", strength, age=rng.randint(17, ruler_age - 22),
                                 family=ruler["familyName"], parent=ruler["humanID"])
            posts = []
            if count >= 4:
                posts += [POST_GOV_MINISTER, POST_MIL_MINISTER, POST_DIPLO_MINISTER]
            if count >= 3:
                posts += [POST_GOV_COMMANDER, POST_MIL_COMMANDER]
            else:
                posts += [POST_MIL_COMMANDER]
            for post in posts:
                role = "minister" if post >= POST_GOV_MINISTER else "commander"
                self.add_officer(n, cap, post, role, strength)
            for c in held:
                guardian = self.add_officer(n, c, POST_GUARDIAN, "guardian", strength)
                self.castle_master[c] = guardian["humanID"]
                for _ in range(rng.randint(1, 2) + (1 if strength >= 4 else 0)):
                    self.add_officer(n, c, POST_NORMAL, "normal", strength)
            self.nations.append({
                "nationID": n,
                "name": name,
                "headID": ruler["humanID"],
                "fame": fame,
                "money": money,
                "point": 50 * strength + rng.randint(0, 50),
            })
        # Wanderers without a lord, some at the castles of no nation.
        ids = sorted(self.pos)
        neutral = [c for c in ids if self.owner[c] == 0]
        for i in range(22):
            c = neutral[i % len(neutral)] if i < 2 * len(neutral) else rng.choice(ids)
            self.add_officer(0, c, 0, "normal", rng.randint(1, 4))
        # Children of noble houses, not yet of age: they come of age during play.
        parents = [o for o in self.officers if o["masterID"] and o["post"] in (POST_GUARDIAN, POST_GOV_MINISTER)]
        for parent in rng.sample(parents, 8):
            child = self.add_officer(0, parent["castleID"], 0, "normal", 3, age=rng.randint(11, 15),
                                     family=parent["familyName"], parent=parent["humanID"])
            child["militaryPower"] = 0
            child["allegiance"] = 0
            child["officialPay"] = 0
            child["money"] = 0

    def make_factions(self):
        rng = self.rng
        self.factions = []
        # Factions in the four strongest nations, led by a minister or commander, with a few followers.
        for fid, n in enumerate([1, 2, 3, 4], start=1):
            court = [o for o in self.officers if o["masterID"] == n and o["post"] >= POST_GOV_COMMANDER]
            head = court[rng.randrange(len(court))]
            head["factionID"] = fid
            members = [o for o in self.officers if o["masterID"] == n and o["post"] in (POST_NORMAL, POST_GUARDIAN)]
            for o in rng.sample(members, min(5, len(members))):
                o["factionID"] = fid
            self.factions.append({"factionID": fid, "headHumanID": head["humanID"]})

    def make_items(self):
        self.items = []
        for iid, (name, rare, price, atk, dfn, rep, pic) in enumerate(world.ITEMS, start=1):
            self.items.append({
                "itemID": iid, "name": name, "mixedID": 0, "needCount": 0, "maxCount": 1,
                "rareRate": rare, "price": price, "sellPrice": price // 2,
                "attack": atk, "defense": dfn, "repair": rep,
                "plusAttack": 0, "plusAttackType": 0, "plusDefense": 0, "plusDefenseType": 0,
                "plusRepair": 0, "plusRepairType": 0, "graphic": pic,
            })
        rng = self.rng
        # Rulers own a treasure and wear it; a few others carry common gear.
        by_rarity = {r: [i["itemID"] for i in self.items if i["rareRate"] == r] for r in range(1, 6)}
        rulers = {n["headID"] for n in self.nations}
        for o in self.officers:
            if o["humanID"] in rulers:
                strength = world.NATIONS[o["masterID"] - 1][3]
                item = rng.choice(by_rarity[clamp(strength, 2, 5)])
                o["items"] = [item]
                o["equipItem1"] = item
            elif o["masterID"] and rng.random() < 0.12:
                item = rng.choice(by_rarity[rng.choice([1, 1, 2, 2, 3])])
                o["items"] = [item]
                if rng.random() < 0.5:
                    o["equipItem1"] = item

    def make_castles(self):
        rng = self.rng
        names = {self.capital[n]: world.CAPITAL_NAMES[nat[0]] for n, nat in enumerate(world.NATIONS, start=1)}
        rest = [name for name in world.CASTLE_NAMES if name not in names.values()]
        for cid in sorted(self.pos):
            if cid not in names:
                names[cid] = rest.pop(0)
        self.castles = []
        for cid in sorted(self.pos):
            n = self.owner[cid]
            strength = world.NATIONS[n - 1][3] if n else 1
            capital = n and self.capital[n] == cid
            level = clamp(strength + (2 if capital else 0) + rng.randint(-1, 1), 1, 7)
            max_dur = 300 + 150 * level + rng.randint(0, 10) * 10
            town, town2 = rng.choice([(1, 2), (1, 3), (2, 3), (1, 4), (3, 4), (2, 2), (1, 1)])
            self.castles.append({
                "castleID": cid,
                "castleName": names[cid],
                "durability": max_dur - rng.randint(0, 8) * 20,
                "maxDurability": max_dur,
                "level": level,
                "town": town,
                "town1Level": rng.randint(3, 8 + 4 * level),
                "town2": town2,
                "town2Level": rng.randint(3, 8 + 4 * level),
                "dissatisfaction": rng.randint(0, 40) + (15 if n == 0 else 0),
                "population": (12000 + 9000 * level + rng.randint(0, 20) * 1000) * (2 if capital else 1),
                "money": rng.randint(4, 30) * 100 * (2 if capital else 1),
                "taxRate": rng.choice([30, 35, 40, 45, 50, 55]),
                "tradeItemCount": rng.randint(0, 60),
                "countryID": self.country_of[cid],
                "nationID": n,
                "castleMasterID": self.castle_master.get(cid, 0),
                "castleGraphic": clamp((level + 1) // 2, 1, 4),
            })

    def make_relations(self):
        key = {nat[0]: n for n, nat in enumerate(world.NATIONS, start=1)}
        rng = self.rng
        pairs = {}
        for a, b, v in world.ALLIANCES:
            pairs[(key[a], key[b])] = (v, 1)
        for a, b, v in world.ENMITIES:
            pairs[(key[a], key[b])] = (v, 0)
        # Every pair of neighbouring nations knows the other.
        for r in self.roads:
            a, b = self.owner[r["castleID"]], self.owner[r["castleID2"]]
            if a and b and a != b and (a, b) not in pairs and (b, a) not in pairs:
                pairs[(min(a, b), max(a, b))] = (rng.randint(30, 70), 0)
        self.relations = []
        for (a, b), (v, state) in sorted(pairs.items()):
            self.relations.append({"diplomacyID": len(self.relations) + 1, "nationID": a, "nationID2": b,
                                   "value": v, "diplomacyState": state})
            if state == 1:
                # An alliance binds both ways.
                self.relations.append({"diplomacyID": len(self.relations) + 1, "nationID": b, "nationID2": a,
                                       "value": v, "diplomacyState": state})

    # ---- the generation born during play -------------------------------------------------------

    def make_cohort(self):
        """Officers born after the start year: they come of age (16) during play, masterless, and are hired
        like any wanderer, so that the realms keep their people and the rulers their heirs for a whole career.
        A draw of its own, so that the world at the start stays what it was."""
        rng = random.Random(SEED * 31 + len(self.officers))
        rulers = {n["headID"]: n["nationID"] for n in self.nations}
        by_id = {o["humanID"]: o for o in self.officers}
        has_heir = {o["parentID"] for o in self.officers if o["parentID"] in rulers}
        serving = [o for o in self.officers if o["masterID"] and o["humanID"] not in rulers]
        births = []
        # Every ruler has children; one without an heir gets a first child within his first years.
        for head in sorted(rulers):
            first = self.begin + (rng.randint(1, 4) if head not in has_heir else rng.randint(2, 14))
            births.append((first, head))
            for _ in range(rng.randint(1, 2)):
                births.append((first + rng.randint(2, 9), head))
        # Children of the nobility, spread over the realms and over the years.
        for _ in range(120):
            parent = rng.choice(serving)
            births.append((self.begin + rng.randint(1, 52), parent["humanID"]))
        # Children of nobody in particular, at any castle.
        for _ in range(60):
            births.append((self.begin + rng.randint(1, 52), 0))
        births.sort()
        for born, parent_id in births:
            parent = by_id.get(parent_id)
            castle = parent["castleID"] if parent else rng.choice(sorted(self.pos))
            female = rng.random() < 0.4
            name_pool = (world.FEMALE_NAMES + world.MORE_FEMALE_NAMES) if female else (
                world.MALE_NAMES + world.MORE_MALE_NAMES)
            strength = world.NATIONS[parent["masterID"] - 1][3] if parent and parent["masterID"] else 2
            values = {k: self.stat(42 + 4 * strength, 16) for k in ("power", "diplomacy", "intellect", "economy")}
            officer = {
                "humanID": len(self.officers) + 1,
                "masterID": 0,
                "factionID": 0,
                "parentID": parent_id,
                "familyName": parent["familyName"] if parent else rng.choice(world.FAMILY_NAMES),
                "firstName": rng.choice(name_pool),
                "born": born,
                "death": born + rng.randint(55, 85),
                "power": values["power"],
                "diplomacy": values["diplomacy"],
                "intellect": values["intellect"],
                "economy": values["economy"],
                "luck": rng.randint(5, 95),
                "goodAndEvil": rng.randint(10, 90),
                "militaryPower": 0,
                "life": rng.randint(6, 10) * 100,
                "equipment": rng.randint(0, 3),
                "equipmentLevel": rng.randint(1, 20),
                "allegiance": 0,
                "officialPay": 0,
                "money": 0,
                "equipItem1": 0,
                "equipItem2": 0,
                "items": [],
                "state": 1,
                "post": 0,
                "personality": rng.randint(0, 7),
                "skill": rng.choice(self.normal_skills) if rng.random() < 0.3 else 0,
                "castleID": castle,
                "face": rng.choice(FEMALE_FACES if female else MALE_FACES),
            }
            self.officers.append(officer)
            by_id[officer["humanID"]] = officer

    def settle_names(self, reserved):
        """The screens show first names, so two officers whose lives overlap never share one (nor one with a
        vassal candidate); a ruling house's name is borne only by its realm and its own children; a castle
        named like a province lies in it. Renames without a draw, in id order."""
        rulers = {n["headID"]: n["nationID"] for n in self.nations}
        by_id = {o["humanID"]: o for o in self.officers}
        houses = {by_id[h]["familyName"]: n for h, n in rulers.items()}
        plain = [f for f in world.FAMILY_NAMES if f not in houses]
        lives = {}
        for o in self.officers:
            if o["parentID"]:
                o["familyName"] = by_id[o["parentID"]]["familyName"]
            elif o["familyName"] in houses and houses[o["familyName"]] != o["masterID"]:
                o["familyName"] = plain[o["humanID"] % len(plain)]
            female = o["face"] not in MALE_FACES
            pool = (world.FEMALE_NAMES + world.MORE_FEMALE_NAMES) if female else (
                world.MALE_NAMES + world.MORE_MALE_NAMES)

            def free(name):
                return name not in reserved and all(
                    o["death"] <= b or d <= o["born"] for b, d in lives.get(name, []))

            if not free(o["firstName"]):
                o["firstName"] = next(n for n in pool if free(n))
            lives.setdefault(o["firstName"], []).append((o["born"], o["death"]))

    def build(self):
        self.place_castles()
        self.make_roads()
        self.assign_nations()
        self.make_countries()
        self.make_officers()
        self.make_factions()
        self.make_items()
        self.make_castles()
        self.make_relations()
        self.make_cohort()
        self.settle_names(self.reserved_names)
        return {
            "scenario": world.SCENARIO,
            "nations": self.nations,
            "officers": self.officers,
            "castles": self.castles,
            "roads": self.roads,
            "relations": self.relations,
            "countries": self.countries,
            "factions": self.factions,
            "items": self.items,
        }


def dump(world_data):
    """One record a line: diffs of the source stay readable."""
    out = ["{"]
    keys = list(world_data)
    for k_index, k in enumerate(keys):
        tail = "," if k_index + 1 < len(keys) else ""
        value = world_data[k]
        if isinstance(value, list):
            out.append(f'  "{k}": [')
            for i, rec in enumerate(value):
                sep = "," if i + 1 < len(value) else ""
                out.append("    " + json.dumps(rec, ensure_ascii=False) + sep)
            out.append("  ]" + tail)
        else:
            out.append(f'  "{k}": ' + json.dumps(value, ensure_ascii=False) + tail)
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(ROOT, "data", "scenario1.json"))
    parser.add_argument("--skills", default=os.path.join(ROOT, "res", "Data", "Skill.json"))
    args = parser.parse_args()
    # The first seed from SEED on whose map every nation can grow to its size.
    for seed in range(SEED, SEED + 1000):
        try:
            builder = Builder(args.skills, seed)
            builder.reserved_names = set(make_values.LISTS["VassalMaleName"] + make_values.LISTS["VassalFeMaleName"])
            data = builder.build()
            break
        except LayoutRejected:
            continue
    else:
        sys.exit("no seed gives a map on which every nation fits")
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(dump(data))
    # Where the castles lie, for whoever draws the map: the buttons "Castle1".."Castle55" should
    # sit so that the roads between them read naturally.
    map_path = os.path.splitext(args.out)[0] + ".map.json"
    with open(map_path, "w", encoding="utf-8") as f:
        rows = [f'    "{cid}": [{x}, {y}]' for cid, (x, y) in sorted(builder.pos.items())]
        f.write('{\n  "size": [%d, %d],\n  "castles": {\n%s\n  }\n}\n' % (MAP_W, MAP_H, ",\n".join(rows)))
    counts = {k: len(v) for k, v in data.items() if isinstance(v, list)}
    print(f"wrote {args.out} (seed {seed}): {counts}")


if __name__ == "__main__":
    main()
