"""Every generated file of the content, from every scene module, in one list."""
import os

from .scenes import flying, gameplay, highway, menu

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def all_outputs():
    outputs = []
    for scene in (gameplay, menu, flying, highway):
        outputs += scene.outputs()
    rels = [o.rel for o in outputs]
    assert len(rels) == len(set(rels)), rels
    return outputs
