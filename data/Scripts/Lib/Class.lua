-- A tiny class library: Class(base) returns a table that is called like a
-- constructor; the call makes an instance and runs its init with the
-- arguments. Methods are looked up on the class, then on its bases.

function Class(base)
  local cls = {}
  cls.__index = cls
  cls.super = base
  setmetatable(cls, {
    __index = base,
    __call = function(c, ...)
      local object = setmetatable({}, c)
      if object.init then
        object:init(...)
      end
      return object
    end,
  })
  return cls
end
