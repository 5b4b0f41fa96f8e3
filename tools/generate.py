"""Every generated file of the content, from every scene module, in one list."""
from .build import GeneratorError
from .scenes import flying, gameplay, highway, menu


def all_outputs():
    outputs = []
    for scene in (gameplay, menu, flying, highway):
        outputs += scene.outputs()
    rels = [o.rel for o in outputs]
    twice = sorted({r for r in rels if rels.count(r) > 1})
    if twice:
        raise GeneratorError(f"two scene modules write {', '.join(twice)}")
    return outputs
